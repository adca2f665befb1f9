// Helpers shared by the evaluator's tests: filling a slot by hand,
// evaluating it both ways (CalcF and the byte walk), and describing a slot
// in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/ProgramTable.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/SlotTable.h"
#include "formula/testing/Disassemble.h"
#include "formula/testing/ProgramText.h"

namespace F_mdl::evaluator_testing {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What y holds before a call, so that a failed call can be seen to leave it.
inline constexpr double kUntouched = -12345.678;

struct Outcome {
  bool ok = false;
  double y = kUntouched;
};

inline Outcome Calc(std::int32_t slot, double x) {
  Outcome out;
  out.ok = CalcF(slot, x, out.y);
  return out;
}

inline Outcome Walk(std::int32_t slot, double x) {
  Outcome out;
  out.ok = WalkF(slot, x, out.y);
  return out;
}

inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool SameOutcome(const Outcome& a, const Outcome& b) {
  return a.ok == b.ok && SameBits(a.y, b.y);
}

inline std::string Text(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

inline std::string Text(const Outcome& out) {
  return out.ok ? "value " + Text(out.y) : std::string("failure, y = ") + Text(out.y);
}

// The slot's codes and its compiled form, for failure messages.
inline std::string Explain(std::int32_t slot) {
  return "codes " + Disassemble(slot) + "; compiled: " + DescribeProgram(slot);
}

// Writes codes and constants into a slot of the current table and compiles
// it. codeLen is FCodeLen; by default the position of the last code.
inline void Load(std::int32_t slot, const std::vector<std::uint8_t>& codes,
                 const std::vector<double>& constants, int codeLen = -1) {
  Slot* s = FindSlot(slot);
  ASSERT_NE(s, nullptr) << "slot " << slot << " is outside the table";
  s->FCode.fill(0);
  s->FConst.fill(0.0);
  for (std::size_t i = 0; i < codes.size() && i < s->FCode.size(); ++i) s->FCode[i] = codes[i];
  for (std::size_t k = 0; k < constants.size() && k < s->FConst.size(); ++k) {
    s->FConst[k] = constants[k];
  }
  const int len = codeLen >= 0 ? codeLen : static_cast<int>(codes.size()) - 1;
  s->FCodeLen = static_cast<std::uint8_t>(len < 0 ? 0 : len);
  s->FErr = false;
  RebuildProgram(slot);
}

// CalcF at x, checked against the walk bit for bit.
inline Outcome CalcChecked(std::int32_t slot, double x) {
  const Outcome fast = Calc(slot, x);
  const Outcome walk = Walk(slot, x);
  EXPECT_TRUE(SameOutcome(fast, walk)) << "at x = " << Text(x) << " CalcF gives " << Text(fast)
                                       << ", the walk " << Text(walk) << "; " << Explain(slot);
  return fast;
}

// Test-name generator for tables whose rows carry a `name` member.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace F_mdl::evaluator_testing

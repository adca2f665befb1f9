// Byte code from anywhere, written straight into a slot: it must compile to
// the program the reference builder makes, and the evaluator must stay
// inside the slot, never report a non-finite value and, for plain
// arithmetic, agree bit for bit with the reference walk.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "formula/F_mdl.h"
#include "formula/ProgramTable.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/SlotTable.h"
#include "formula/tests/reference/ReferenceBuilder.h"
#include "fuzz/BlockCheck.h"
#include "fuzz/EnclosureCheck.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/ReferenceWalk.h"
#include "fuzz/SearchChecks.h"

namespace FuzzChecks {

namespace {

constexpr std::int32_t kSlot = 0;
constexpr double kUntouched = -2718.28;
constexpr std::array<double, 8> kProbes{0, 1, -1, 0.5, 3, 1e-300, 1e300, -1e300};

std::string Hex(std::uint64_t bits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) {
    text += kDigits[(bits >> shift) & 0xFu];
  }
  return text;
}

// Fills the only slot of a fresh table from the input.
void WriteSlot(std::span<const std::uint8_t> data) {
  F_mdl::InitF(kSlot);
  F_mdl::Slot& slot = F_mdl::Slots().at(kSlot);
  if (data.empty()) {
    F_mdl::RebuildProgram(kSlot);
    return;
  }
  slot.FCodeLen = data[0];
  data = data.subspan(1);
  std::size_t codes = 0;
  if (!data.empty()) {
    codes = std::min<std::size_t>({data[0], F_mdl::kCodeSize, data.size() - 1});
    data = data.subspan(1);
  }
  std::copy_n(data.begin(), codes, slot.FCode.begin());
  data = data.subspan(codes);
  for (std::size_t k = 0; k < F_mdl::kConstSize && data.size() >= sizeof(double); ++k) {
    std::memcpy(&slot.FConst[k], data.data(), sizeof(double));
    data = data.subspan(sizeof(double));
  }
  F_mdl::RebuildProgram(kSlot);
}

}  // namespace

std::string CheckByteCodeInput(std::span<const std::uint8_t> data) {
  WriteSlot(data);
  const F_mdl::Slot before = F_mdl::Slots().at(kSlot);

  if (std::string problem = F_mdl::reference::FirstProgramDifference(
          F_mdl::gPrograms.at(kSlot), F_mdl::reference::ReferenceProgram(before, kSlot));
      !problem.empty()) {
    return "the program differs from the reference builder's: " + problem;
  }

  for (const double x : kProbes) {
    const std::string at = " at x = " + std::to_string(x);
    double y = kUntouched;
    const bool ok = F_mdl::CalcF(kSlot, x, y);
    if (ok && !std::isfinite(y)) {
      return "CalcF succeeded with a non-finite value" + at;
    }
    if (!ok && std::bit_cast<std::uint64_t>(y) != std::bit_cast<std::uint64_t>(kUntouched)) {
      return "failed CalcF changed y" + at;
    }
    double again = kUntouched;
    if (F_mdl::CalcF(kSlot, x, again) != ok ||
        std::bit_cast<std::uint64_t>(again) != std::bit_cast<std::uint64_t>(y)) {
      return "CalcF gave another result when called again" + at;
    }
    double walked = kUntouched;
    const bool walkedOk = F_mdl::WalkF(kSlot, x, walked);
    if (walkedOk != ok ||
        (ok && std::bit_cast<std::uint64_t>(walked) != std::bit_cast<std::uint64_t>(y))) {
      return "CalcF " + std::string(ok ? "succeeded" : "failed") + " with " +
             Hex(std::bit_cast<std::uint64_t>(y)) + ", WalkF " +
             (walkedOk ? "succeeded" : "failed") + " with " +
             Hex(std::bit_cast<std::uint64_t>(walked)) + at;
    }
    if (const auto reference = ReferenceWalk(before, x)) {
      if (reference->ok != ok) {
        return std::string("CalcF ") + (ok ? "succeeded" : "failed") + " where the plain walk " +
               (reference->ok ? "succeeds" : "fails") + at;
      }
      if (ok && std::bit_cast<std::uint64_t>(reference->y) != std::bit_cast<std::uint64_t>(y)) {
        return "CalcF gave " + Hex(std::bit_cast<std::uint64_t>(y)) + ", the plain walk " +
               Hex(std::bit_cast<std::uint64_t>(reference->y)) + at;
      }
    }
  }

  if (std::string problem = CheckBlockAgainstCalcF(kSlot, kProbes); !problem.empty()) {
    return problem;
  }

  if (std::string problem = CheckEnclosureAgainstCalcF(kSlot); !problem.empty()) {
    return problem;
  }

  if (std::string problem = CheckSearches(kSlot, 0); !problem.empty()) {
    return problem;
  }

  const F_mdl::Slot& after = F_mdl::Slots().at(kSlot);
  if (after.FCode != before.FCode || after.FCodeLen != before.FCodeLen ||
      std::memcmp(after.FConst.data(), before.FConst.data(), sizeof(double) * F_mdl::kConstSize) !=
          0) {
    return "evaluation changed the slot";
  }
  return "";
}

}  // namespace FuzzChecks

// Helpers shared by the translator's tests: translating into a fresh slot and
// describing a slot in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/testing/Disassemble.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl::testing_support {

// A one-slot table with text translated into slot 0.
inline void TranslateAlone(std::string_view text) {
  InitF(0);
  SetF(0, text);
}

// Everything worth seeing when a translation check fails.
inline std::string Describe(std::int32_t slot) {
  return "working text \"" + WorkingText() + "\", codes " + Disassemble(slot) + ", message \"" +
         GetFErrText(slot) + "\"";
}

inline std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

// Test-name generator for tables whose rows carry a `name` member.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return info.param.name;
  }
};

}  // namespace F_mdl::testing_support

// Every short formula over a small alphabet of pieces, translated: a success
// must leave byte code the evaluator can walk without surprises, and a failure
// one of the translator's own messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/F_mdl.h"
#include "formula/machine/SlotTable.h"
#include "formula/tests/TranslatorTestSupport.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

using testing_support::Describe;

constexpr std::array<std::string_view, 13> kPieces{"x", "2", ".", "(",   ")", "+",  "-",
                                                   "*", "/", "^", "sin", "e", "exp"};
constexpr int kMaxPieces = 5;

bool IsOperatorWithNumber(std::uint8_t c) { return IsOperator(c); }
bool IsOperatorWithX(std::uint8_t c) {
  return ClassOf(c) == CodeClass::kX && IsOperator(OperationOf(c));
}
bool IsOpening(std::uint8_t c) { return c == kOpenCode; }
bool IsClosingWithOperator(std::uint8_t c) {
  return ClassOf(c) == CodeClass::kClose && IsOperator(OperationOf(c));
}
bool IsClosingOfFunction(std::uint8_t c) {
  return ClassOf(c) == CodeClass::kClose && IsFunction(OperationOf(c));
}

// Empty when the codes are sound, otherwise what is wrong with them.
std::string CheckSuccess() {
  const std::vector<std::uint8_t> codes = GetFCode(0);
  if (codes.size() > kCodeSize) return "more codes than the slot holds";
  std::vector<std::size_t> openings;
  std::size_t numbers = 0;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const std::uint8_t c = codes[k];
    if (IsOperatorWithNumber(c)) {
      ++numbers;
    } else if (IsOperatorWithX(c)) {
    } else if (IsOpening(c)) {
      openings.push_back(k);
    } else if (IsClosingWithOperator(c) || IsClosingOfFunction(c)) {
      if (openings.empty()) return "closing without opening at " + std::to_string(k);
      const std::size_t open = openings.back();
      openings.pop_back();
      // A function replaces the value of the level around it, so that level
      // must hold nothing yet: its call has to open the level.
      if (IsClosingOfFunction(c) && open > 0 && !IsOpening(codes[open - 1])) {
        return "function call shares a level with a value, closing at " + std::to_string(k);
      }
    } else {
      return "code " + std::to_string(c) + " at " + std::to_string(k);
    }
  }
  if (!openings.empty()) return "opening without closing";
  if (numbers != Translator().FConstIdx) return "number codes and constants differ";
  const std::string text = WorkingText();
  if (std::count(text.begin(), text.end(), '(') != std::count(text.begin(), text.end(), ')')) {
    return "unbalanced working text";
  }
  return {};
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsKnownMessage(std::string_view message) {
  for (std::string_view known : {kMsgNoFormula, kMsgMoreClosing, kMsgMoreOpening, kMsgNoArgument,
                                 kMsgPowerFirst, kMsgMulDivFirst, kMsgGrammar, kMsgTooComplex}) {
    if (message == known) return true;
  }
  return StartsWith(message, kMsgInvalidCharPrefix) || StartsWith(message, kMsgUnknownWordPrefix);
}

void Sweep(std::string& text, int depth, int& successes) {
  if (!text.empty()) {
    SetF(0, text);
    if (GetFErr(0)) {
      ASSERT_TRUE(IsKnownMessage(GetFErrText(0))) << "\"" << text << "\": " << Describe(0);
    } else {
      ++successes;
      const std::string fault = CheckSuccess();
      ASSERT_TRUE(fault.empty()) << "\"" << text << "\": " << fault << "; " << Describe(0);
    }
  }
  if (depth == kMaxPieces) return;
  for (std::string_view piece : kPieces) {
    const std::size_t size = text.size();
    text += piece;
    Sweep(text, depth + 1, successes);
    text.resize(size);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(TranslatorSweepTest, EveryShortFormulaGivesSoundCodesOrAKnownMessage) {
  InitF(0);
  std::string text;
  int successes = 0;
  Sweep(text, 0, successes);
  // The alphabet is meant to reach the code paths of success, not only faults.
  EXPECT_GT(successes, 1000);
}

}  // namespace
}  // namespace F_mdl

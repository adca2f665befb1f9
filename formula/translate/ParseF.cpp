// Input: the bracketed working text, ending at the first 0.
// Output: FCode positions 0..FCodeLen with brackets still pending (openings
// PendingOpenCode of the pending operation, closings kPendingClose), FConst
// with the numbers in order; or a message in the current slot.
#include "formula/translate/ParseF.h"

#include <array>
#include <charconv>

#include "formula/ByteCode.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

// The operations in code order, then the brackets: the order the tokeniser
// tries them in.
constexpr std::array<Keyword, kOperationCount + 2> kKeywords = [] {
  std::array<Keyword, kOperationCount + 2> table{};
  for (std::size_t i = 0; i < kOperationWords.size(); ++i) {
    const OperationWord& entry = kOperationWords[i];
    table[i] = {entry.word, IsOperator(entry.op) ? kClassOperator : kClassFunction, entry.op};
  }
  table[kOperationCount] = {"(", kClassBracket, kOpenBracket};
  table[kOperationCount + 1] = {")", kClassBracket, kCloseBracket};
  return table;
}();

constexpr bool CodesAreTheEnumerators() {
  for (std::size_t i = 0; i < kOperationCount; ++i) {
    if (kKeywords[i].tokCode != kOperationWords[i].op) return false;
  }
  return kKeywords[kFirstFunction - 1].tokClass == kClassFunction &&
         kKeywords[kLastOperator - 1].tokClass == kClassOperator;
}
static_assert(CodesAreTheEnumerators(), "a keyword's code must be its operation");

enum class Expect { Operand, Operator, AfterSign };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a run of digits and points: everything from the second point on
// is ignored, and a lone point is 0.
double NumberValue(std::int32_t first, std::int32_t last) {
  std::array<char, kBufSize> digits{};
  std::size_t length = 0;
  bool seenPoint = false;
  for (std::int32_t p = first; p <= last; ++p) {
    const char c = BufAt(p);
    if (c == '.') {
      if (seenPoint) break;
      seenPoint = true;
    }
    digits[length++] = c;
  }
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + length, value);
  if (result.ec != std::errc()) return 0.0;
  return value;
}

bool StoreNumber(double value) {
  TranslatorState& state = Translator();
  if (state.FConstIdx >= kConstSize) return Fail(kMsgTooComplex);
  CurrentSlot().FConst[state.FConstIdx] = value;
  ++state.FConstIdx;
  return false;
}

}  // namespace

std::span<const Keyword> Keywords() { return kKeywords; }

bool MatchWord(std::string_view word) {
  TranslatorState& state = Translator();
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (BufAt(state.FPos + 1 + static_cast<std::int32_t>(k)) != word[k]) return false;
  }
  state.FPos += static_cast<std::int32_t>(word.size());
  return true;
}

TokenOutcome NextToken() {
  TranslatorState& state = Translator();
  for (const Keyword& keyword : kKeywords) {
    if (MatchWord(keyword.word)) {
      state.TokClass = keyword.tokClass;
      state.TokCode = keyword.tokCode;
      return TokenOutcome::Token;
    }
  }

  const std::int32_t start = state.FPos + 1;
  const char first = BufAt(start);
  if (IsDigit(first) || first == '.') {
    std::int32_t last = start;
    while (IsDigit(BufAt(last + 1)) || BufAt(last + 1) == '.') ++last;
    state.FPos = last;
    if (StoreNumber(NumberValue(start, last))) return TokenOutcome::Failed;
    state.TokClass = kClassNumber;
    return TokenOutcome::Token;
  }

  if (MatchWord("x")) {
    state.TokClass = kClassX;
    return TokenOutcome::Token;
  }

  if (first == 0) return TokenOutcome::End;

  // Everything up to the next "(" or the end is what the user has to correct.
  std::int32_t stop = start;
  while (BufAt(stop) != 0 && BufAt(stop) != '(') ++stop;
  std::string word;
  for (std::int32_t p = start; p < stop; ++p) word.push_back(BufAt(p));
  state.FPos = stop;
  Fail(UnknownWordMessage(word));
  return TokenOutcome::Failed;
}

bool EmitCode(std::uint8_t pending) {
  const TranslatorState& state = Translator();
  Slot& slot = CurrentSlot();
  if (slot.FCodeLen >= kCodeSize) return Fail(kMsgTooComplex);
  std::uint8_t code = pending;
  if (state.TokClass == kClassX) {
    code = XCode(pending);
  } else if (state.TokClass == kClassBracket) {
    code = state.TokCode == kOpenBracket ? PendingOpenCode(pending) : kPendingClose;
  }
  slot.FCode[slot.FCodeLen] = code;
  ++slot.FCodeLen;
  return false;
}

bool ParseF() {
  TranslatorState& state = Translator();
  Slot& slot = CurrentSlot();
  state.FPos = -1;
  state.FConstIdx = 0;
  slot.FCodeLen = 0;
  // Every grammar fault leaves this message; only an unidentifiable word or a
  // full table replaces it.
  slot.FErrText = std::string(kMsgGrammar);

  Expect expect = Expect::Operand;
  std::uint8_t pending = kPendingNone;
  for (;;) {
    const TokenOutcome outcome = NextToken();
    if (outcome == TokenOutcome::Failed) return true;
    if (outcome == TokenOutcome::End) break;

    const std::uint8_t tokClass = state.TokClass;
    const bool isOperand = tokClass == kClassNumber || tokClass == kClassX;
    const bool isOpening = tokClass == kClassBracket && state.TokCode == kOpenBracket;
    const bool isClosing = tokClass == kClassBracket && state.TokCode == kCloseBracket;
    const bool isSign =
        tokClass == kClassOperator && (state.TokCode == kAdd || state.TokCode == kSub);

    switch (expect) {
      case Expect::Operand:
        if (isOperand || isOpening) {
          if (EmitCode(kPendingNone)) return true;
          expect = isOperand ? Expect::Operator : Expect::Operand;
        } else if (isSign || tokClass == kClassFunction) {
          pending = state.TokCode;
          expect = Expect::AfterSign;
        } else {
          return true;
        }
        break;
      case Expect::Operator:
        if (isClosing) {
          if (EmitCode(0)) return true;  // a closing carries no operation
        } else if (tokClass == kClassOperator) {
          pending = state.TokCode;
          expect = Expect::AfterSign;
        } else {
          return true;
        }
        break;
      case Expect::AfterSign:
        if (isOperand || isOpening) {
          if (EmitCode(pending)) return true;
          expect = isOperand ? Expect::Operator : Expect::Operand;
        } else {
          return true;
        }
        break;
    }
  }

  if (slot.FCodeLen == 0) return true;
  --slot.FCodeLen;  // from the count of codes to the position of the last one
  return false;
}

}  // namespace F_mdl

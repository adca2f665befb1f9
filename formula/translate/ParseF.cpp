// Input: the bracketed working text, ending at the first 0.
// Output: FCode positions 0..FCodeLen with brackets still as 200 + pending and
// 200, FConst with the numbers in order; or a message in the current slot.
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

// The keywords by their first character, each group in table order, so that
// the tokeniser tries only those that can match. No keyword is a prefix of
// another, so at most one of a group matches, and it is the one the whole
// table would find first.
struct FirstCharIndex {
  std::array<std::uint8_t, kKeywords.size()> order{};  // keyword numbers, grouped
  std::array<std::uint8_t, 129> start{};               // group of c: start[c]..start[c + 1]
};

constexpr FirstCharIndex kByFirstChar = [] {
  FirstCharIndex index;
  std::size_t next = 0;
  for (std::size_t c = 0; c < 128; ++c) {
    index.start[c] = static_cast<std::uint8_t>(next);
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
      if (static_cast<unsigned char>(kKeywords[k].word[0]) == c) {
        index.order[next++] = static_cast<std::uint8_t>(k);
      }
    }
  }
  index.start[128] = static_cast<std::uint8_t>(next);
  return index;
}();
static_assert(kByFirstChar.start[128] == kKeywords.size(), "every keyword begins with ASCII");

// The keyword that stands at pos, or nullptr.
const Keyword* KeywordAt(std::int32_t pos) {
  const auto first = static_cast<unsigned char>(BufAt(pos));
  if (first >= 128) return nullptr;
  for (std::size_t g = kByFirstChar.start[first]; g < kByFirstChar.start[first + 1u]; ++g) {
    const Keyword& keyword = kKeywords[kByFirstChar.order[g]];
    std::size_t k = 1;
    while (k < keyword.word.size() &&
           BufAt(pos + static_cast<std::int32_t>(k)) == keyword.word[k]) {
      ++k;
    }
    if (k == keyword.word.size()) return &keyword;
  }
  return nullptr;
}

enum class Expect { Operand, Operator, AfterSign };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = [] {
  std::array<double, 23> powers{};
  double p = 1.0;
  for (double& power : powers) {
    power = p;
    p *= 10.0;
  }
  return powers;
}();

// Digits that always fit a double's 53-bit mantissa.
constexpr int kExactDigits = 15;

// The value of a run of digits and points: everything from the second point on
// is ignored, and a lone point is 0. Up to 15 digits the value is the digits
// as a whole number divided by an exact power of ten; both are exact, so the
// one rounding of the division gives the nearest double, as from_chars would.
double NumberValue(std::int32_t first, std::int32_t last) {
  std::array<char, kBufSize> digits{};
  std::size_t length = 0;
  bool seenPoint = false;
  std::uint64_t whole = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  for (std::int32_t p = first; p <= last; ++p) {
    const char c = BufAt(p);
    if (c == '.') {
      if (seenPoint) break;
      seenPoint = true;
    } else {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      ++digitCount;
      fractionDigits += seenPoint ? 1 : 0;
    }
    digits[length++] = c;
  }
  if (digitCount <= kExactDigits) {
    return static_cast<double>(whole) / kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  }
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + length, value);
  if (result.ec != std::errc()) return 0.0;
  return value;
}

bool StoreNumber(Slot& slot, double value) {
  TranslatorState& state = Translator();
  if (state.FConstIdx >= kConstSize) return Fail(kMsgTooComplex);
  slot.FConst[state.FConstIdx] = value;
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

namespace {

TokenOutcome ReadToken(Slot& slot) {
  TranslatorState& state = Translator();
  const std::int32_t start = state.FPos + 1;
  if (const Keyword* keyword = KeywordAt(start)) {
    state.FPos += static_cast<std::int32_t>(keyword->word.size());
    state.TokClass = keyword->tokClass;
    state.TokCode = keyword->tokCode;
    return TokenOutcome::Token;
  }

  const char first = BufAt(start);
  if (IsDigit(first) || first == '.') {
    std::int32_t last = start;
    while (IsDigit(BufAt(last + 1)) || BufAt(last + 1) == '.') ++last;
    state.FPos = last;
    if (StoreNumber(slot, NumberValue(start, last))) return TokenOutcome::Failed;
    state.TokClass = kClassNumber;
    return TokenOutcome::Token;
  }

  if (first == 'x') {
    state.FPos = start;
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

bool WriteCode(Slot& slot, std::uint8_t pending) {
  const TranslatorState& state = Translator();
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

}  // namespace

TokenOutcome NextToken() { return ReadToken(CurrentSlot()); }

bool EmitCode(std::uint8_t pending) { return WriteCode(CurrentSlot(), pending); }

bool ParseF() {
  TranslatorState& state = Translator();
  Slot& slot = CurrentSlot();
  state.FPos = -1;
  state.FConstIdx = 0;
  slot.FCodeLen = 0;
  // Every grammar fault leaves this message; only an unidentifiable word or a
  // full table replaces it.
  slot.FErrText.assign(kMsgGrammar);

  Expect expect = Expect::Operand;
  std::uint8_t pending = kPendingNone;
  for (;;) {
    const TokenOutcome outcome = ReadToken(slot);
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
          if (WriteCode(slot, kPendingNone)) return true;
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
          if (WriteCode(slot, 0)) return true;  // a closing carries no operation
        } else if (tokClass == kClassOperator) {
          pending = state.TokCode;
          expect = Expect::AfterSign;
        } else {
          return true;
        }
        break;
      case Expect::AfterSign:
        if (isOperand || isOpening) {
          if (WriteCode(slot, pending)) return true;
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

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

constexpr bool NoKeywordIsAPrefixOfAnother() {
  for (const Keyword& a : kKeywords) {
    for (const Keyword& b : kKeywords) {
      if (&a != &b && b.word.substr(0, a.word.size()) == a.word) return false;
    }
  }
  return true;
}
static_assert(NoKeywordIsAPrefixOfAnother(), "the tokeniser's groups rely on it");

// The keyword of each character that is a keyword by itself (the
// operators and brackets), or nullptr.
constexpr std::array<const Keyword*, 128> kSingleCharKeyword = [] {
  std::array<const Keyword*, 128> table{};
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word.size() == 1) table[static_cast<unsigned char>(keyword.word[0])] = &keyword;
  }
  return table;
}();

constexpr bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }

constexpr std::size_t kLetterCount = 26;

// A pair of small letters as one number.
constexpr std::size_t PairOf(char first, char second) {
  return static_cast<std::size_t>(first - 'a') * kLetterCount +
         static_cast<std::size_t>(second - 'a');
}

// Every longer keyword (the function names) is made of small letters.
constexpr bool LongKeywordsAreLetters() {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word.size() == 1) continue;
    for (const char c : keyword.word) {
      if (!IsSmallLetter(c)) return false;
    }
  }
  return true;
}
static_assert(LongKeywordsAreLetters(), "the tokeniser groups longer keywords by two letters");

// The longer keywords by their first two letters, each group in table order,
// so that the tokeniser tries only those that can match. No keyword is a
// prefix of another, so at most one of a group matches, and it is the one
// the whole table would find first.
struct FirstTwoLetters {
  std::array<std::uint8_t, kKeywords.size()> order{};  // keyword numbers, grouped
  // The group of pair p: order[start[p]] up to order[start[p + 1]].
  std::array<std::uint8_t, kLetterCount * kLetterCount + 1> start{};
};

constexpr FirstTwoLetters kByFirstTwoLetters = [] {
  FirstTwoLetters index;
  std::size_t next = 0;
  for (std::size_t pair = 0; pair < kLetterCount * kLetterCount; ++pair) {
    index.start[pair] = static_cast<std::uint8_t>(next);
    for (std::size_t k = 0; k < kKeywords.size(); ++k) {
      const std::string_view word = kKeywords[k].word;
      if (word.size() > 1 && PairOf(word[0], word[1]) == pair) {
        index.order[next++] = static_cast<std::uint8_t>(k);
      }
    }
  }
  index.start[kLetterCount * kLetterCount] = static_cast<std::uint8_t>(next);
  return index;
}();

// The keyword that stands at pos, or nullptr.
[[gnu::always_inline]] inline const Keyword* KeywordAt(std::int32_t pos) {
  const char first = BufAt(pos);
  const auto code = static_cast<unsigned char>(first);
  if (code < kSingleCharKeyword.size()) {
    if (const Keyword* single = kSingleCharKeyword[code]) return single;
  }
  const char second = BufAt(pos + 1);
  if (!IsSmallLetter(first) || !IsSmallLetter(second)) return nullptr;
  const std::size_t pair = PairOf(first, second);
  for (std::size_t g = kByFirstTwoLetters.start[pair]; g < kByFirstTwoLetters.start[pair + 1];
       ++g) {
    const Keyword& keyword = kKeywords[kByFirstTwoLetters.order[g]];
    std::size_t k = 2;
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
  // The run lies inside FBuf: BufAt gives 0, never a digit, past its end.
  const char* const buf = Translator().FBuf.data();
  std::int32_t end = first;  // one past the part that counts
  bool seenPoint = false;
  std::uint64_t whole = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  for (; end <= last; ++end) {
    const char c = buf[end];
    if (c == '.') {
      if (seenPoint) break;
      seenPoint = true;
    } else if (++digitCount <= kExactDigits) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
      fractionDigits += seenPoint ? 1 : 0;
    }
  }
  if (digitCount <= kExactDigits) {
    return static_cast<double>(whole) / kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  }
  double value = 0.0;
  const auto result = std::from_chars(buf + first, buf + end, value);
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

// Step 5: everything up to the next "(" or the end is what the user has to
// correct; returns where the word stops. Kept out of line, away from the
// path every token takes.
[[gnu::noinline]] std::int32_t UnknownWord(std::int32_t start) {
  std::int32_t stop = start;
  while (BufAt(stop) != 0 && BufAt(stop) != '(') ++stop;
  std::string word;
  for (std::int32_t p = start; p < stop; ++p) word.push_back(BufAt(p));
  Fail(UnknownWordMessage(word));
  return stop;
}

// The tokeniser's position and last token: FPos, TokClass and TokCode, held
// in locals while ParseF runs, since every code written (a byte) could
// otherwise alias them and force a reload.
struct Cursor {
  std::int32_t pos;
  std::uint8_t tokClass;
  std::uint8_t tokCode;
};

// The steps of NextToken.
[[gnu::always_inline]] inline TokenOutcome ReadToken(Cursor& cursor, Slot& slot) {
  const std::int32_t start = cursor.pos + 1;
  if (const Keyword* keyword = KeywordAt(start)) {
    cursor.pos += static_cast<std::int32_t>(keyword->word.size());
    cursor.tokClass = keyword->tokClass;
    cursor.tokCode = keyword->tokCode;
    return TokenOutcome::Token;
  }

  const char first = BufAt(start);
  if (IsDigit(first) || first == '.') {
    std::int32_t last = start;
    while (IsDigit(BufAt(last + 1)) || BufAt(last + 1) == '.') ++last;
    cursor.pos = last;
    if (StoreNumber(slot, NumberValue(start, last))) return TokenOutcome::Failed;
    cursor.tokClass = kClassNumber;
    return TokenOutcome::Token;
  }

  if (first == 'x') {
    cursor.pos = start;
    cursor.tokClass = kClassX;
    return TokenOutcome::Token;
  }

  if (first == 0) return TokenOutcome::End;
  cursor.pos = UnknownWord(start);
  return TokenOutcome::Failed;
}

// The code of EmitCode for the token under the cursor; codes counts the
// codes written so far. False (with the too-complex message) when FCode is full.
inline bool WriteCode(Slot& slot, std::size_t& codes, const Cursor& cursor, std::uint8_t pending) {
  if (codes >= kCodeSize) return !Fail(kMsgTooComplex);
  std::uint8_t code = pending;
  if (cursor.tokClass == kClassX) {
    code = XCode(pending);
  } else if (cursor.tokClass == kClassBracket) {
    code = cursor.tokCode == kOpenBracket ? PendingOpenCode(pending) : kPendingClose;
  }
  slot.FCode[codes++] = code;
  return true;
}

Cursor CursorOf(const TranslatorState& state) {
  return Cursor{state.FPos, state.TokClass, state.TokCode};
}

void Keep(TranslatorState& state, const Cursor& cursor) {
  state.FPos = cursor.pos;
  state.TokClass = cursor.tokClass;
  state.TokCode = cursor.tokCode;
}

}  // namespace

TokenOutcome NextToken() {
  TranslatorState& state = Translator();
  Cursor cursor = CursorOf(state);
  const TokenOutcome outcome = ReadToken(cursor, CurrentSlot());
  Keep(state, cursor);
  return outcome;
}

bool EmitCode(std::uint8_t pending) {
  Slot& slot = CurrentSlot();
  std::size_t codes = slot.FCodeLen;
  const bool written = WriteCode(slot, codes, CursorOf(Translator()), pending);
  slot.FCodeLen = static_cast<std::uint8_t>(codes);
  return !written;
}

namespace {

// Every grammar fault leaves this message; only an unidentifiable word or a
// full table leaves its own.
bool GrammarFault() {
  Fail(kMsgGrammar);
  return false;
}

// The grammar: which tokens each state admits, what they write and which
// state follows. False at a fault (the message is already in the slot);
// codes ends as the count of codes written.
bool ReadFormula(Cursor& cursor, Slot& slot, std::size_t& codes) {
  Expect expect = Expect::Operand;
  std::uint8_t pending = kPendingNone;
  for (;;) {
    const TokenOutcome outcome = ReadToken(cursor, slot);
    if (outcome == TokenOutcome::Failed) return false;
    if (outcome == TokenOutcome::End) return true;

    const std::uint8_t tokClass = cursor.tokClass;
    const bool isOperand = tokClass == kClassNumber || tokClass == kClassX;
    const bool isOpening = tokClass == kClassBracket && cursor.tokCode == kOpenBracket;
    const bool isClosing = tokClass == kClassBracket && cursor.tokCode == kCloseBracket;
    const bool isSign =
        tokClass == kClassOperator && (cursor.tokCode == kAdd || cursor.tokCode == kSub);

    switch (expect) {
      case Expect::Operand:
        if (isOperand || isOpening) {
          if (!WriteCode(slot, codes, cursor, kPendingNone)) return false;
          expect = isOperand ? Expect::Operator : Expect::Operand;
        } else if (isSign || tokClass == kClassFunction) {
          pending = cursor.tokCode;
          expect = Expect::AfterSign;
        } else {
          return GrammarFault();
        }
        break;
      case Expect::Operator:
        if (isClosing) {
          // A closing carries no operation.
          if (!WriteCode(slot, codes, cursor, 0)) return false;
        } else if (tokClass == kClassOperator) {
          pending = cursor.tokCode;
          expect = Expect::AfterSign;
        } else {
          return GrammarFault();
        }
        break;
      case Expect::AfterSign:
        if (isOperand || isOpening) {
          if (!WriteCode(slot, codes, cursor, pending)) return false;
          expect = isOperand ? Expect::Operator : Expect::Operand;
        } else {
          return GrammarFault();
        }
        break;
    }
  }
}

}  // namespace

bool ParseF() {
  TranslatorState& state = Translator();
  Slot& slot = CurrentSlot();
  state.FConstIdx = 0;
  Cursor cursor{-1, state.TokClass, state.TokCode};
  std::size_t codes = 0;
  const bool read = ReadFormula(cursor, slot, codes);
  Keep(state, cursor);
  slot.FCodeLen = static_cast<std::uint8_t>(codes);
  if (!read) return true;
  if (codes == 0) return Fail(kMsgGrammar);  // nothing to compute is a grammar fault too
  --slot.FCodeLen;  // from the count of codes to the position of the last one
  return false;
}

}  // namespace F_mdl

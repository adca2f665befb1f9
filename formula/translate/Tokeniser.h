// The tokeniser of ParseF: the keywords, the class of every character, the
// name window that compares a function name in one go, and the numbers.
// Included by ParseF.cpp alone: its functions keep internal linkage there, so
// that the grammar loop inlines them into its one loop as before.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "formula/ByteCode.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {  // NOLINT: one includer, see above

struct Keyword {
  std::string_view word;
  std::uint8_t tokClass;
  std::uint8_t tokCode;
};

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

// Trying the keywords in table order and looking each character up give the
// same token only because no keyword is a prefix of another, the one-character
// keywords are the operators and brackets, and every longer one (a function
// name) is made of small letters and begins with neither "x" nor a digit.
constexpr bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool KeywordsCanBeLookedUp() {
  for (const Keyword& a : kKeywords) {
    for (const Keyword& b : kKeywords) {
      if (&a != &b && b.word.substr(0, a.word.size()) == a.word) return false;
    }
    if (a.word.size() == 1) {
      if (a.tokClass != kClassOperator && a.tokClass != kClassBracket) return false;
      continue;
    }
    if (a.tokClass != kClassFunction || a.word[0] == 'x') return false;
    for (const char c : a.word) {
      if (!IsSmallLetter(c)) return false;
    }
  }
  return true;
}
static_assert(KeywordsCanBeLookedUp(), "the tokeniser's lookups rely on it");

// ---- The tokeniser --------------------------------------------------------

// What a token is to the grammar: the columns of kGrammar. The first four
// write a code; the others become the pending code of what follows.
enum Kind : std::uint8_t {
  kNumber,
  kX,
  kOpening,
  kClosing,
  kSign,      // "+" or "-"
  kOperator,  // "*", "/" or "^"
  kFunction,
  kKindCount,
  // What a character can start besides: a function name or an unknown word,
  // the end of the text, or only an unknown word.
  kLetter = kKindCount,
  kEnd,
  kOther,
  // A token that ended the reading with a message.
  kFailed,
};

constexpr bool WritesCode(Kind kind) { return kind <= kClosing; }

// The one-character tokens, read without further look: "x", the brackets
// and the operators.
constexpr bool IsOneCharacterToken(Kind kind) { return kind >= kX && kind <= kOperator; }

// One character: what it starts and, for a one-character keyword, its code.
struct CharClass {
  Kind kind = kOther;
  std::uint8_t code = 0;
};

// The kind of a token of class tokClass (TokClass) and code tokCode; kOther
// for no class, which stands for "no token read yet".
constexpr Kind KindOf(std::uint8_t tokClass, std::uint8_t tokCode) {
  switch (tokClass) {
    case kClassNumber:
      return kNumber;
    case kClassX:
      return kX;
    case kClassBracket:
      return tokCode == kOpenBracket ? kOpening : kClosing;
    case kClassOperator:
      return tokCode == kAdd || tokCode == kSub ? kSign : kOperator;
    case kClassFunction:
      return kFunction;
    default:
      return kOther;
  }
}

constexpr std::array<CharClass, 256> kCharClasses = [] {
  std::array<CharClass, 256> table{};
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<unsigned char>(c)].kind = kLetter;
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)].kind = kNumber;
  table['.'].kind = kNumber;
  table['x'].kind = kX;
  table[0].kind = kEnd;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word.size() == 1) {
      table[static_cast<unsigned char>(keyword.word[0])] = {
          KindOf(keyword.tokClass, keyword.tokCode), keyword.tokCode};
    }
  }
  return table;
}();

// How the tokeniser reaches FBuf and FCode. When FBuf[kCodeSize] is 0, the
// text ends there or before: every scan stops at its end, well inside FBuf,
// and since each code takes a character of its own, the kCodeSize places of
// FCode cannot fill up. Such a short text is read without those checks; any
// other with them.
enum class Text : bool { kLong, kShort };

bool IsShort() { return gTranslatorState.FBuf[kCodeSize] == 0; }
static_assert(kCodeSize < kBufSize);

// The working-text character at pos; 0 outside FBuf.
template <Text kText>
[[gnu::always_inline]] inline unsigned char ByteAt(std::int32_t pos) {
  if (kText == Text::kLong && static_cast<std::uint32_t>(pos) >= kBufSize) return 0;
  return static_cast<unsigned char>(gTranslatorState.FBuf[static_cast<std::size_t>(pos)]);
}

// -- Function names ---------------------------------------------------------
// A name is compared with the text in one go: the eight characters from the
// name's first one, loaded as one number, against the name's letters at the
// same places, the characters past the name masked off.

using Window = std::uint64_t;
constexpr std::size_t kWindowSize = sizeof(Window);

// A short text's window from any of its characters lies inside FBuf.
static_assert(kCodeSize + kWindowSize <= kBufSize);

// The place of character i of a window, in bits.
constexpr int ShiftOf(std::size_t i) {
  return 8 * static_cast<int>(std::endian::native == std::endian::little ? i : kWindowSize - 1 - i);
}

struct Name {
  Window letters = 0;
  Window mask = 0;
  std::uint8_t length = 0;
  std::uint8_t code = 0;
  bool lastOfGroup = true;
};

constexpr Name NameOf(const Keyword& keyword) {
  Name name{0, 0, static_cast<std::uint8_t>(keyword.word.size()), keyword.tokCode};
  for (std::size_t i = 0; i < keyword.word.size(); ++i) {
    name.letters |= Window{static_cast<unsigned char>(keyword.word[i])} << ShiftOf(i);
    name.mask |= Window{0xFF} << ShiftOf(i);
  }
  return name;
}

constexpr bool NamesFitTheWindow() {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word.size() > kWindowSize) return false;
  }
  return true;
}
static_assert(NamesFitTheWindow(), "a function name is compared in one load");

// Character i of a window.
constexpr unsigned char CharOf(Window window, std::size_t i) {
  return static_cast<unsigned char>(window >> ShiftOf(i));
}

// The first two characters as one number, each by its low five bits, which
// tell the small letters apart. Other characters may fall on a pair of
// letters: the comparison of the whole name turns them away.
constexpr std::size_t kFiveBitValues = 32;
constexpr std::size_t kPairCount = kFiveBitValues * kFiveBitValues;
constexpr std::size_t PairOf(unsigned char first, unsigned char second) {
  return (first & 31U) << 5 | (second & 31U);
}

// The names by their first two letters, so that the tokeniser compares only
// those that can match (at most one does: no name is a prefix of another).
// The pairs that begin no name lead to names[0], which matches nothing, as
// its first character would be 0.
struct NamesByFirstTwoLetters {
  std::array<Name, kKeywords.size() + 1> names{};
  std::array<std::uint8_t, kPairCount> group{};  // where the pair's names begin
};

constexpr NamesByFirstTwoLetters kNames = [] {
  NamesByFirstTwoLetters index;
  index.names[0] = Name{0, Window{0xFF} << ShiftOf(0), 0, 0, true};
  std::size_t next = 1;
  for (std::size_t pair = 0; pair < kPairCount; ++pair) {
    const std::size_t first = next;
    for (const Keyword& keyword : kKeywords) {
      const std::string_view word = keyword.word;
      if (word.size() > 1 && PairOf(static_cast<unsigned char>(word[0]),
                                    static_cast<unsigned char>(word[1])) == pair) {
        if (next > first) index.names[next - 1].lastOfGroup = false;
        index.names[next++] = NameOf(keyword);
      }
    }
    if (next > first) index.group[pair] = static_cast<std::uint8_t>(first);
  }
  return index;
}();

// The characters from pos on as a window; those past FBuf read as 0.
template <Text kText>
[[gnu::always_inline]] inline Window WindowAt(std::int32_t pos) {
  const char* const buf = gTranslatorState.FBuf.data();
  std::array<char, kWindowSize> chars{};
  if (kText == Text::kShort || static_cast<std::size_t>(pos) + kWindowSize <= kBufSize) {
    std::memcpy(chars.data(), buf + pos, kWindowSize);
  } else {
    for (std::size_t i = 0; i < kWindowSize; ++i) {
      chars[i] = static_cast<char>(ByteAt<kText>(pos + static_cast<std::int32_t>(i)));
    }
  }
  return std::bit_cast<Window>(chars);
}

// The function name that starts at pos (a small letter), or nullptr.
template <Text kText>
[[gnu::always_inline]] inline const Name* NameAt(std::int32_t pos) {
  const Window window = WindowAt<kText>(pos);
  for (std::size_t i = kNames.group[PairOf(CharOf(window, 0), CharOf(window, 1))];; ++i) {
    const Name& name = kNames.names[i];
    if ((window & name.mask) == name.letters) return &name;
    if (name.lastOfGroup) return nullptr;
  }
}

// -- Numbers ----------------------------------------------------------------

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

struct NumberRun {
  std::int32_t last;  // the run's last character
  double value;
};

// The run of digits and points from first on, and its value: everything from
// the second point on is ignored, and a lone point is 0. Up to 15 digits the
// value is the digits as a whole number divided by an exact power of ten;
// both are exact, so the one rounding of the division gives the nearest
// double, as from_chars would.
template <Text kText>
[[gnu::noinline]] NumberRun ReadLongerNumber(std::int32_t first) {
  std::int32_t end = first;  // one past the part that counts
  bool seenPoint = false;
  std::uint64_t whole = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  for (;; ++end) {
    const auto c = static_cast<char>(ByteAt<kText>(end));
    if (IsDigit(c)) {
      if (++digitCount <= kExactDigits) {
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        fractionDigits += seenPoint ? 1 : 0;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  std::int32_t last = end - 1;
  while (kCharClasses[ByteAt<kText>(last + 1)].kind == kNumber) ++last;
  if (digitCount <= kExactDigits) {
    return {last, static_cast<double>(whole) /
                      kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)]};
  }
  // The run lies inside FBuf: a character past its end reads as 0.
  const char* const buf = gTranslatorState.FBuf.data();
  double value = 0.0;
  const auto result = std::from_chars(buf + first, buf + end, value);
  if (result.ec != std::errc()) value = 0.0;
  return {last, value};
}

// A lone digit, the commonest number, is read on the spot; any other run
// out of line, which keeps the grammar loop's values in registers.
template <Text kText>
[[gnu::always_inline]] inline NumberRun ReadNumber(std::int32_t first) {
  const auto c = static_cast<char>(ByteAt<kText>(first));
  if (IsDigit(c) && kCharClasses[ByteAt<kText>(first + 1)].kind != kNumber) {
    return {first, static_cast<double>(c - '0')};
  }
  return ReadLongerNumber<kText>(first);
}

bool StoreNumber(Slot& slot, double value) {
  TranslatorState& state = Translator();
  if (state.FConstIdx >= kConstSize) return Fail(kMsgTooComplex);
  slot.FConst[state.FConstIdx] = value;
  ++state.FConstIdx;
  return false;
}

// An unidentifiable word: everything up to the next "(" or the end goes into
// the message, as what the user has to correct; returns where the word stops. Kept out of line,
// away from the path every token takes.
[[gnu::noinline]] std::int32_t UnknownWord(std::int32_t start) {
  std::int32_t stop = start;
  while (BufAt(stop) != 0 && BufAt(stop) != '(') ++stop;
  std::string word;
  for (std::int32_t p = start; p < stop; ++p) word.push_back(BufAt(p));
  Fail(UnknownWordMessage(word));
  return stop;
}

// One token, each character looked up once: a one-character
// keyword or "x" is the token; a digit or point starts a number, a small
// letter a function name; 0 is the end; anything else, or a letter that
// starts no name, begins an unknown word. Reads the token after pos and
// returns its kind: pos moves onto its last character and code takes a
// keyword's code. At the end of the text the kind is kEnd and pos stays; after
// an unknown word or a number that would overflow the constant table it is
// kFailed, with the message written.
template <Text kText>
[[gnu::always_inline]] inline Kind ReadToken(std::int32_t& pos, std::uint8_t& code, Slot& slot) {
  const std::int32_t start = pos + 1;
  const CharClass next = kCharClasses[ByteAt<kText>(start)];
  if (IsOneCharacterToken(next.kind)) {
    pos = start;
    code = next.code;
    return next.kind;
  }
  if (next.kind == kLetter) {
    if (const Name* name = NameAt<kText>(start)) {
      pos = start + name->length - 1;
      code = name->code;
      return kFunction;
    }
  } else if (next.kind == kNumber) {
    const NumberRun run = ReadNumber<kText>(start);
    pos = run.last;
    return StoreNumber(slot, run.value) ? kFailed : kNumber;
  } else if (next.kind == kEnd) {
    return kEnd;
  }
  pos = UnknownWord(start);
  return kFailed;
}

// The tokeniser's position and last token: FPos, and the kind and code that
// TokClass and TokCode keep. code is that of the last keyword, which a number
// or "x" leaves as it was.
struct Cursor {
  std::int32_t pos;
  Kind kind;
  std::uint8_t code;
};

constexpr bool IsKeyword(Kind kind) { return kind >= kOpening && kind <= kFunction; }

// The code that a number, "x" or bracket writes: base + pending code, kept by
// the mask; a closing carries no operation.
struct CodeRule {
  std::uint8_t base;
  std::uint8_t pendingMask;
};
constexpr std::array<CodeRule, kClosing + 1> kCodeRules{{
    {0, 0xFF},              // number: the pending code
    {XCode(0), 0xFF},       // "x": 35 + pending
    {kPendingClose, 0xFF},  // "(": 200 + pending
    {kPendingClose, 0},     // ")": 200
}};
static_assert(XCode(0) + kLastFunction == XCode(kLastFunction) &&
              PendingOpenCode(kLastFunction) == kPendingClose + kLastFunction);

// The code a token of kind (a number, "x" or a bracket) writes.
constexpr std::uint8_t CodeOf(Kind kind, std::uint8_t pending) {
  const CodeRule rule = kCodeRules[kind];
  return static_cast<std::uint8_t>(rule.base + (pending & rule.pendingMask));
}

// Writes the code of a token of kind (a number, "x" or a bracket); codes
// counts the codes written so far. False (with the too-complex message) when
// FCode is full.
template <Text kText>
[[gnu::always_inline]] inline bool WriteCode(Slot& slot, std::size_t& codes, Kind kind,
                                             std::uint8_t pending) {
  if (kText == Text::kLong && codes >= kCodeSize) return !Fail(kMsgTooComplex);
  slot.FCode[codes++] = CodeOf(kind, pending);
  return true;
}

// TokClass of each kind, and back: a kind that is no token stands for
// "no token read yet".
constexpr std::array<std::uint8_t, kFailed + 1> kClassOfKind{kClassNumber,
                                                             kClassX,
                                                             kClassBracket,
                                                             kClassBracket,
                                                             kClassOperator,
                                                             kClassOperator,
                                                             kClassFunction,
                                                             0,
                                                             0,
                                                             0,
                                                             0};

Cursor CursorOf(const TranslatorState& state) {
  return Cursor{state.FPos, KindOf(state.TokClass, state.TokCode), state.TokCode};
}

void Keep(TranslatorState& state, const Cursor& cursor) {
  state.FPos = cursor.pos;
  state.TokClass = kClassOfKind[cursor.kind];
  state.TokCode = cursor.code;
}

}  // namespace
}  // namespace F_mdl

// The old translator's stages that have since been rewritten, one after
// another, as they were: text preparation, the bracket passes, the tokeniser
// and bracket resolution. The messages, UTF-8 and the working storage's type
// are the engine's own; the working storage itself and the current slot are
// the reference's own copies, so that it never touches the engine's.
// Input: a formula text and the slot it goes into.
// Output: the slot and the working text as the old stages left them.
#include "formula/tests/reference/ReferenceTranslator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"
#include "formula/translate/Utf8.h"

namespace F_mdl::reference {

// ---- Working storage -------------------------------------------

TranslatorState& Translator();

// The working-text character at pos; every position outside FBuf reads as 0,
// which is the end mark the scans stop at.
char BufAt(std::int32_t pos);

// The slot being translated. Should FCur name no slot (a stage driven on its
// own without InitF), a scratch slot takes the writes instead.
Slot& CurrentSlot();

// Leaves message in the current slot and reports failure (true), so that a
// stage can end with `return Fail(...)`.
bool Fail(std::string_view message);

// The working text as the last translation left it: up to the first 0.
std::string WorkingText();

// Replaces the working text (cut to FBuf's size), so that a later stage can be
// run on a text the earlier ones would never produce.
void SetWorkingText(std::string_view text);

// ---- BracketPasses ---------------------------------------------

inline constexpr std::int32_t kWrapFailed = -1;

// Function-name check, brackets around function calls, first-character check
// for "^", brackets around powers. True when it failed (message written).
bool BracketFuncPow();

// First-character check for "*" and "/", brackets around products and
// quotients. True when it failed (message written).
bool BracketMulDiv();

// Moves FBuf[p..FBufEnd] one position right and stores c at p. True (with the
// too-complex message) when the working text is full or p lies outside 0..FBufEnd+1.
bool InsertChar(std::int32_t p, char c);

// The per-occurrence steps: each takes the scan position of a name letter, a
// "^", or a "*" or "/", and returns where its pass goes on (or kWrapFailed).
std::int32_t WrapFunc(std::int32_t i);
std::int32_t WrapPow(std::int32_t i);
std::int32_t WrapMulDiv(std::int32_t i);

// ---- ParseF ----------------------------------------------------

struct Keyword {
  std::string_view word;
  std::uint8_t tokClass;
  std::uint8_t tokCode;
};

// Operators, function names and brackets, in the order the tokeniser tries them.
std::span<const Keyword> Keywords();

enum class TokenOutcome { Token, End, Failed };

// Reads one token after FPos. Failed means the message is already written: an
// unidentifiable word, or a number that would overflow the constant table.
TokenOutcome NextToken();

// On a full match of word at FPos + 1, moves FPos past it and reports true.
bool MatchWord(std::string_view word);

// Writes the code of the current token (bracket, number or "x") built from the
// pending code. True (with the too-complex message) when FCode is full.
bool EmitCode(std::uint8_t pending);

// The whole stage. True when it failed (message in the current slot).
bool ParseF();

// ---- TranslatorState -----------------------------------------

TranslatorState& Translator() {
  static TranslatorState state;
  return state;
}

char BufAt(std::int32_t pos) {
  if (pos < 0 || pos >= static_cast<std::int32_t>(kBufSize)) return 0;
  return Translator().FBuf[static_cast<std::size_t>(pos)];
}

// The slot of the translation under way: a copy, never the table's.
Slot& CurrentSlot() {
  static Slot slot;
  return slot;
}

bool Fail(std::string_view message) {
  CurrentSlot().FErrText = std::string(message);
  return true;
}

std::string WorkingText() {
  const auto& buf = Translator().FBuf;
  const auto end = std::find(buf.begin(), buf.end(), '\0');
  return std::string(buf.begin(), end);
}

void SetWorkingText(std::string_view text) {
  TranslatorState& state = Translator();
  state.FBuf.fill(0);
  const std::size_t length = std::min(text.size(), kBufSize);
  std::copy_n(text.begin(), length, state.FBuf.begin());
  state.FBufEnd = static_cast<std::uint8_t>(length == 0 ? 0 : length - 1);
}

// ---- PrepareText ---------------------------------------------

namespace {

constexpr char32_t kCaseShift = U'a' - U'A';

bool IsInAlphabet(char32_t c) {
  return (c >= U'(' && c <= U'/') || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
         c == U'^' || (c >= U'a' && c <= U'z');
}

// The character as it is quoted in the invalid-character message. A NUL would
// cut the message short wherever it is shown, so it is quoted like a broken byte.
std::string QuotedChar(const DecodedChar& c) {
  if (!c.valid || c.codePoint == 0) return EncodeUtf8(kReplacementChar);
  return EncodeUtf8(c.codePoint);
}

}  // namespace

bool PrepareText(std::string_view text) {
  // One character more than allowed is enough to refuse the text.
  const std::vector<DecodedChar> chars = DecodeUtf8(text, kMaxTextLength + 1);
  if (chars.empty() || chars.size() > kMaxTextLength) return Fail(kMsgNoFormula);

  TranslatorState& state = Translator();
  state.FBuf.fill(0);
  std::size_t j = 0;
  std::int32_t depth = 0;
  for (const DecodedChar& c : chars) {
    char32_t code = c.codePoint;
    if (code == U' ') continue;
    if (!c.valid || !IsInAlphabet(code)) return Fail(InvalidCharMessage(QuotedChar(c)));
    if (code == U',') code = U'.';
    if (code >= U'A' && code <= U'Z') code += kCaseShift;
    if (code == U'(') ++depth;
    if (code == U')' && --depth < 0) return Fail(kMsgMoreClosing);
    // At most 150 characters reach this point, far inside FBuf.
    state.FBuf[j] = static_cast<char>(code);
    ++j;
  }
  if (j == 0) return Fail(kMsgNoFormula);
  if (depth > 0) return Fail(kMsgMoreOpening);
  state.FBufEnd = static_cast<std::uint8_t>(j - 1);
  return false;
}

// ---- BracketPasses -------------------------------------------

namespace {

// Characters above this code are letters or "^" once the text is normalised.
constexpr char kLastNonLetter = '@';

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsNameLetter(char c) { return IsLetter(c) && c != 'x'; }
bool IsAnyOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
bool IsSign(char c) { return c == '+' || c == '-'; }

std::int32_t End() { return Translator().FBufEnd; }

// A name letter must be followed by its argument in brackets, by more letters
// of the name, or by "^". "x" ends a name only as part of "exp".
bool NameLetterFollowedWell(std::int32_t i) {
  const char next = BufAt(i + 1);
  if (next == 'x') return BufAt(i + 2) == 'p';
  return IsLetter(next) || next == '^' || next == '(';
}

// The common step of powers and of products/quotients: find the operand to the
// left of the operator at i, bracket it together with the operand to its right.
// stopsOperand tells which operators end an operand.
std::int32_t WrapOperation(std::int32_t i, bool (*stopsOperand)(char)) {
  const std::int32_t next = i + 1;
  std::int32_t n = 0;
  std::int32_t j = i - 1;
  for (; j >= 0; --j) {
    const char c = BufAt(j);
    if (c == '(') {
      if (n == 0) return next;  // the operand starts a level: already bracketed
      --n;
    } else if (c == ')') {
      ++n;
    } else if (stopsOperand(c) && n == 0) {
      break;
    }
  }
  if (j < 0) return next;  // the operand starts the text
  if (InsertChar(j + 1, '(')) return kWrapFailed;

  // The operator now stands at i + 1; the right operand begins at i + 2.
  std::int32_t k = i + 2;
  for (; k <= End(); ++k) {
    const char c = BufAt(k);
    if (c == ')') {
      if (n == 0) break;
      --n;
    } else if (c == '(') {
      ++n;
    } else if (stopsOperand(c) && n == 0) {
      break;
    }
  }
  if (InsertChar(k, ')')) return kWrapFailed;
  return i + 3;  // past the operator and the right operand's first character
}

}  // namespace

bool InsertChar(std::int32_t p, char c) {
  TranslatorState& state = Translator();
  const std::int32_t end = state.FBufEnd;
  if (end + 1 >= static_cast<std::int32_t>(kBufSize) || p < 0 || p > end + 1) {
    return Fail(kMsgTooComplex);
  }
  for (std::int32_t k = end; k >= p; --k) {
    state.FBuf[static_cast<std::size_t>(k) + 1] = state.FBuf[static_cast<std::size_t>(k)];
  }
  state.FBuf[static_cast<std::size_t>(p)] = c;
  state.FBufEnd = static_cast<std::uint8_t>(end + 1);
  return false;
}

std::int32_t WrapFunc(std::int32_t i) {
  bool opened = false;
  if (i > 0 && BufAt(i - 1) != '(') {
    if (InsertChar(i, '(')) return kWrapFailed;
    opened = true;
  }
  // Step over the name (and the inserted bracket) onto its argument's "(".
  ++i;
  while (BufAt(i) > kLastNonLetter) ++i;
  if (opened) {
    // The closing bracket goes right after the argument. When the count runs
    // past the end there is no argument, and the tokeniser rejects the text.
    std::int32_t depth = 0;
    for (std::int32_t k = i; k <= End(); ++k) {
      const char c = BufAt(k);
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (depth == 0) {
        if (InsertChar(k + 1, ')')) return kWrapFailed;
        break;
      }
    }
  }
  return i + 1;  // into the argument, where nested calls are waiting
}

std::int32_t WrapPow(std::int32_t i) { return WrapOperation(i, IsAnyOperator); }

std::int32_t WrapMulDiv(std::int32_t i) { return WrapOperation(i, IsSign); }

bool BracketFuncPow() {
  for (std::int32_t i = 0; i <= End(); ++i) {
    if (IsNameLetter(BufAt(i)) && !NameLetterFollowedWell(i)) return Fail(kMsgNoArgument);
  }

  // The end moves with every insertion, so it is read afresh at every step.
  std::int32_t i = 0;
  while (i <= End()) {
    if (IsNameLetter(BufAt(i))) {
      i = WrapFunc(i);
      if (i == kWrapFailed) return true;
    } else {
      ++i;
    }
  }

  // Nothing is ever inserted at position 0, so it still holds the first character typed.
  if (BufAt(0) == '^') return Fail(kMsgPowerFirst);

  i = 1;
  while (i <= End()) {
    if (BufAt(i) == '^') {
      i = WrapPow(i);
      if (i == kWrapFailed) return true;
    } else {
      ++i;
    }
  }
  return false;
}

bool BracketMulDiv() {
  const char first = BufAt(0);
  if (first == '*' || first == '/') return Fail(kMsgMulDivFirst);

  std::int32_t i = 1;
  while (i <= End()) {
    const char c = BufAt(i);
    if (c == '*' || c == '/') {
      i = WrapMulDiv(i);
      if (i == kWrapFailed) return true;
    } else {
      ++i;
    }
  }
  return false;
}

// ---- ParseF --------------------------------------------------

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

// ---- ResolveBrackets -----------------------------------------

namespace {

std::int32_t LastCode() {
  // FCodeLen can never name a position past the table, but the loops below
  // must not trust that.
  const std::int32_t last = CurrentSlot().FCodeLen;
  const auto maxPos = static_cast<std::int32_t>(kCodeSize) - 1;
  return last < maxPos ? last : maxPos;
}

}  // namespace

void MatchBracket(std::int32_t i) {
  auto& code = CurrentSlot().FCode;
  const std::uint8_t opening = code[static_cast<std::size_t>(i)];
  code[static_cast<std::size_t>(i)] = kOpenCode;
  std::int32_t depth = 0;
  for (std::int32_t k = i + 1; k <= LastCode(); ++k) {
    const std::uint8_t c = code[static_cast<std::size_t>(k)];
    if (IsPendingOpen(c)) {
      ++depth;
    } else if (c == kPendingClose) {
      if (depth == 0) {
        code[static_cast<std::size_t>(k)] = ResolvedClose(opening);
        return;
      }
      --depth;
    }
  }
}

void ResolveBrackets() {
  const auto& code = CurrentSlot().FCode;
  for (std::int32_t i = 0; i <= LastCode(); ++i) {
    if (IsPendingOpen(code[static_cast<std::size_t>(i)])) MatchBracket(i);
  }
}

// ---- SetF -----------------------------------------------------------------

Translation Translate(const Slot& before, std::string_view text) {
  Slot& slot = CurrentSlot();
  slot = before;
  slot.FErr = true;
  const bool failed = PrepareText(text) || BracketFuncPow() || BracketMulDiv() || ParseF();
  if (!failed) {
    ResolveBrackets();
    slot.FErr = false;
    slot.FErrText.clear();
  }
  return Translation{slot, WorkingText()};
}

}  // namespace F_mdl::reference

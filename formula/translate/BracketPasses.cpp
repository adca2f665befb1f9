// Input: the normalised, balanced working text.
// Output: the same text with a bracket pair around every function call that
// follows something other than "(", around every power and every product or
// quotient that follows a sign; or a message in the current slot.
#include "formula/translate/BracketPasses.h"

#include <array>
#include <cstring>

#include "formula/translate/TextInsertion.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

// Returned by the Wrap steps when an insertion would overflow the working text.
constexpr std::int32_t kWrapFailed = -1;

// Characters above this code are letters or "^" once the text is normalised.
constexpr char kLastNonLetter = '@';

constexpr bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsNameLetter(char c) { return IsLetter(c) && c != 'x'; }
constexpr bool IsAnyOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
constexpr bool IsSign(char c) { return c == '+' || c == '-'; }

std::int32_t End() { return Translator().FBufEnd; }

// The working text for reads at positions 0..End(), which always lie inside
// FBuf (FBufEnd is a byte); scans that may run past the end use BufAt.
const char* Text() { return Translator().FBuf.data(); }

// is for every byte, looked up by the scans below rather than worked out at
// every character.
template <bool (*is)(char)>
constexpr std::array<bool, 256> kPasses = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    table[c] = is(static_cast<char>(static_cast<unsigned char>(c)));
  }
  return table;
}();

// The first position from i to the end whose character passes is, or past
// the end when there is none.
template <bool (*is)(char)>
std::int32_t NextAt(std::int32_t i) {
  const char* text = Text();
  const std::int32_t end = End();
  while (i <= end && !kPasses<is>[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

// The first "^" from i to the end, or past the end; memchr, since powers are
// few and far between.
std::int32_t NextPowerAt(std::int32_t i) {
  const char* text = Text();
  const std::int32_t end = End();
  if (i > end) return i;
  const void* found = std::memchr(text + i, '^', static_cast<std::size_t>(end + 1 - i));
  return found == nullptr ? end + 1
                          : static_cast<std::int32_t>(static_cast<const char*>(found) - text);
}

constexpr bool IsProductOrQuotient(char c) { return c == '*' || c == '/'; }

// A name letter must be followed by its argument in brackets, by more letters
// of the name, or by "^". "x" ends a name only as part of "exp".
bool NameLetterFollowedWell(std::int32_t i) {
  const char next = BufAt(i + 1);
  if (next == 'x') return BufAt(i + 2) == 'p';
  return IsLetter(next) || next == '^' || next == '(';
}

// What each byte is to the scans of WrapOperation: a bracket, an operator
// that ends an operand, or a character inside one.
enum class OperandChar : std::uint8_t { kInside, kOpen, kClose, kStop };
template <bool (*stopsOperand)(char)>
constexpr std::array<OperandChar, 256> kOperandChars = [] {
  std::array<OperandChar, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    if (stopsOperand(static_cast<char>(c))) table[c] = OperandChar::kStop;
  }
  table['('] = OperandChar::kOpen;
  table[')'] = OperandChar::kClose;
  return table;
}();

// The common step of powers and of products/quotients: find the operand to the
// left of the operator at i, bracket it together with the operand to its right.
// stopsOperand tells which operators end an operand.
template <bool (*stopsOperand)(char)>
std::int32_t WrapOperation(std::int32_t i) {
  const auto kind = [](char c) {
    return kOperandChars<stopsOperand>[static_cast<unsigned char>(c)];
  };
  const std::int32_t next = i + 1;
  std::int32_t n = 0;
  const char* text = Text();
  std::int32_t j = i - 1;
  for (; j >= 0; --j) {
    const OperandChar c = kind(text[j]);
    if (c == OperandChar::kInside) continue;
    if (c == OperandChar::kOpen) {
      if (n == 0) return next;  // the operand starts a level: already bracketed
      --n;
    } else if (c == OperandChar::kClose) {
      ++n;
    } else if (n == 0) {
      break;
    }
  }
  if (j < 0) return next;  // the operand starts the text
  if (InsertIntoText(j + 1, '(')) return kWrapFailed;

  // The operator now stands at i + 1; the right operand begins at i + 2.
  std::int32_t k = i + 2;
  for (const std::int32_t end = End(); k <= end; ++k) {
    const OperandChar c = kind(text[k]);
    if (c == OperandChar::kInside) continue;
    if (c == OperandChar::kClose) {
      if (n == 0) break;
      --n;
    } else if (c == OperandChar::kOpen) {
      ++n;
    } else if (n == 0) {
      break;
    }
  }
  if (InsertIntoText(k, ')')) return kWrapFailed;
  return i + 3;  // past the operator and the right operand's first character
}

// The per-occurrence steps: each takes the scan position of a name letter, a
// "^", or a "*" or "/", and returns where its pass goes on (or kWrapFailed).
std::int32_t WrapFunc(std::int32_t i) {
  bool opened = false;
  if (i > 0 && BufAt(i - 1) != '(') {
    if (InsertIntoText(i, '(')) return kWrapFailed;
    opened = true;
  }
  // Step over the name (and the inserted bracket) onto its argument's "(".
  ++i;
  while (BufAt(i) > kLastNonLetter) ++i;
  if (opened) {
    // The closing bracket goes right after the argument. When the count runs
    // past the end there is no argument, and the tokeniser rejects the text.
    std::int32_t depth = 0;
    const char* text = Text();
    for (std::int32_t k = i, end = End(); k <= end; ++k) {
      const char c = text[k];
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (depth == 0) {
        if (InsertIntoText(k + 1, ')')) return kWrapFailed;
        break;
      }
    }
  }
  return i + 1;  // into the argument, where nested calls are waiting
}

std::int32_t WrapPow(std::int32_t i) { return WrapOperation<IsAnyOperator>(i); }

std::int32_t WrapMulDiv(std::int32_t i) { return WrapOperation<IsSign>(i); }

// What WrapAllCalls made of the text.
enum class CallPass { kDone, kFailed, kUnusual };

// The bracketed text as WrapAllCalls writes it, and the depths at which its
// pending closing brackets fall due. The copy holds every character of FBuf
// and at most two brackets per call, each call taking at least a letter and
// the character after it, so twice FBuf is room enough whatever the text.
struct CallCopy {
  std::array<char, 2 * kBufSize + 2> text{};
  std::array<std::int32_t, kBufSize> closeDepths{};
};
constinit CallCopy gCallCopy{};

// The longest bracketed text WrapAllCalls copies back one character at a time.
constexpr std::int32_t kShortCopy = 64;

// How WrapAllCalls treats each byte. The 0 after the text stops its copy
// loop, so that the loop need not also count; a 0 inside is copied as any
// other character.
enum class CallChar : std::uint8_t { kOther, kOpen, kClose, kName, kZero };
constexpr std::array<CallChar, 256> kCallChars = [] {
  std::array<CallChar, 256> table{};
  table[0] = CallChar::kZero;
  for (std::size_t c = 0; c < table.size(); ++c) {
    if (IsNameLetter(static_cast<char>(c))) table[c] = CallChar::kName;
  }
  table['('] = CallChar::kOpen;
  table[')'] = CallChar::kClose;
  return table;
}();

// What a character does to the name WrapAllCalls is copying: ends it, or
// goes on with it as a letter (or "^") that may follow any name letter, or
// goes on with it after a look at what the letter before it needs.
enum class InName : std::uint8_t { kEnds, kAnyFollows, kLook };
constexpr std::array<InName, 256> kInName = [] {
  std::array<InName, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    const char next = static_cast<char>(c);
    if (next > kLastNonLetter) table[c] = InName::kLook;
    if (IsNameLetter(next) || next == '^') table[c] = InName::kAnyFollows;
  }
  return table;
}();

// The function-name check and the brackets around calls in one copy of the
// text into gCallCopy, left to right: what WrapCallsInPlace leaves in place, for every text in
// which each call WrapFunc brackets has an argument that opens with "(" or is one character. Its
// closing bracket then goes right after the partner of that
// "(" in the text as it stands (the brackets of other calls never lie between
// them), or right after the character, so it is kept as the depth at which it
// falls due instead of being found by a count. An argument that opens with
// ")", or a text that would outgrow FBuf, is left to WrapFunc (kUnusual).
CallPass WrapAllCalls() {
  TranslatorState& state = Translator();
  const std::int32_t end = state.FBufEnd;
  // A full FBuf has no room for the 0 the copy loop stops at.
  if (end + 1 >= static_cast<std::int32_t>(kBufSize)) return CallPass::kUnusual;
  state.FBuf[static_cast<std::size_t>(end) + 1] = 0;
  const char* in = state.FBuf.data();
  CallCopy& copy = gCallCopy;
  char* out = copy.text.data();
  std::int32_t w = 0;
  std::int32_t depth = 0;
  std::size_t pending = 0;
  std::int32_t o = 0;
  while (o <= end) {
    char c = in[o];
    CallChar kind = kCallChars[static_cast<unsigned char>(c)];
    // Most characters are copied and nothing more.
    for (; kind == CallChar::kOther; kind = kCallChars[static_cast<unsigned char>(c)]) {
      out[w++] = c;
      c = in[++o];
    }
    if (kind == CallChar::kZero) {
      if (o > end) break;
      out[w++] = c;
      ++o;
      continue;
    }
    if (kind != CallChar::kName) {
      out[w++] = c;
      ++o;
      if (kind == CallChar::kOpen) {
        ++depth;
      } else {
        --depth;
        for (; pending > 0 && copy.closeDepths[pending - 1] == depth; --pending) out[w++] = ')';
      }
      continue;
    }
    if (w > static_cast<std::int32_t>(kBufSize)) return CallPass::kUnusual;
    // A name: its letters (and any "^") up to the first character that is no
    // letter, each name letter checked on the way.
    const bool opened = o > 0 && out[w - 1] != '(';
    if (opened) out[w++] = '(';
    std::int32_t a = o;
    for (;;) {
      out[w++] = c;
      const char next = in[a + 1];  // a <= end, so at most the 0 after the text
      const InName step = kInName[static_cast<unsigned char>(next)];
      if (step != InName::kAnyFollows) {
        if (kCallChars[static_cast<unsigned char>(c)] == CallChar::kName &&
            !NameLetterFollowedWell(a)) {
          Fail(kMsgNoArgument);
          return CallPass::kFailed;
        }
        if (step == InName::kEnds) break;
      }
      ++a;
      c = next;
    }
    ++a;
    // a is now on the argument's first character.
    o = a + 1;
    if (a > end) break;
    const char first = in[a];
    out[w++] = first;
    if (first == '(') {
      ++depth;
      if (opened) {
        if (pending == copy.closeDepths.size()) return CallPass::kUnusual;
        copy.closeDepths[pending++] = depth - 1;
      }
    } else if (first == ')') {
      if (opened) return CallPass::kUnusual;
      --depth;
      for (; pending > 0 && copy.closeDepths[pending - 1] == depth; --pending) out[w++] = ')';
    } else if (opened) {
      out[w++] = ')';
    }
  }
  if (w > static_cast<std::int32_t>(kBufSize)) return CallPass::kUnusual;
  if (w == end + 1) return CallPass::kDone;  // no call bracketed: FBuf holds the copy already
  // A short copy is made one character at a time, through volatile reads that
  // keep the compiler from making it a memcpy: the characters were just stored
  // one at a time, and a wide load across stores still under way waits for
  // all of them, which costs a short text more than the copy itself.
  char* const buf = state.FBuf.data();
  if (w <= kShortCopy) {
    const volatile char* from = out;
    for (std::int32_t k = 0; k < w; ++k) buf[k] = from[k];
  } else {
    std::memcpy(buf, out, static_cast<std::size_t>(w));
  }
  state.FBufEnd = static_cast<std::uint8_t>(w - 1);
  return CallPass::kDone;
}

// The function-name check (NameLetterFollowedWell at every name letter),
// then WrapFunc at every name letter, in place: the slow form that
// WrapAllCalls stands for.
bool WrapCallsInPlace() {
  const char* text = Text();
  for (std::int32_t i = 0, end = End(); i <= end; ++i) {
    if (kPasses<IsNameLetter>[static_cast<unsigned char>(text[i])] && !NameLetterFollowedWell(i)) {
      return Fail(kMsgNoArgument);
    }
  }

  // The end moves with every insertion, so it is read afresh at every step.
  for (std::int32_t i = NextAt<IsNameLetter>(0); i <= End(); i = NextAt<IsNameLetter>(i)) {
    i = WrapFunc(i);
    if (i == kWrapFailed) return true;
  }
  return false;
}

}  // namespace

bool BracketFuncPow() {
  const CallPass calls = WrapAllCalls();
  if (calls == CallPass::kFailed) return true;
  if (calls == CallPass::kUnusual && WrapCallsInPlace()) return true;

  // Nothing is ever inserted at position 0, so it still holds the first character typed.
  if (BufAt(0) == '^') return Fail(kMsgPowerFirst);

  for (std::int32_t i = NextPowerAt(1); i <= End(); i = NextPowerAt(i)) {
    i = WrapPow(i);
    if (i == kWrapFailed) return true;
  }
  return false;
}

bool BracketMulDiv() {
  const char first = BufAt(0);
  if (first == '*' || first == '/') return Fail(kMsgMulDivFirst);

  for (std::int32_t i = NextAt<IsProductOrQuotient>(1); i <= End();
       i = NextAt<IsProductOrQuotient>(i)) {
    i = WrapMulDiv(i);
    if (i == kWrapFailed) return true;
  }
  return false;
}

}  // namespace F_mdl

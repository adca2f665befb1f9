// Input: the bracketed working text, ending at the first 0.
// Output: FCode positions 0..FCodeLen with brackets still pending (openings
// PendingOpenCode of the pending operation, closings kPendingClose), FConst
// with the numbers in order; or a message in the current slot.
#include "formula/translate/ParseF.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "formula/translate/Tokeniser.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

// ---- The grammar ----------------------------------------------------------
//
// A formula, as kGrammar reads it, token by token from the state "operand
// expected", which is also the state after every "(":
// - where an operand is expected, a number or "x" is one, and an operator
//   is expected next; "(" opens a level and an operand is still expected;
//   a sign or a function name comes first and is followed as a sign is;
//   ")", "*", "/" and "^" are faults;
// - after a sign or a function name comes a number, "x" or "(", nothing else;
// - where an operator is expected, ")" closes a level and an operator is
//   still expected; a sign or an operator ("*", "/", "^") is followed as a
//   sign is; anything else is a fault.
// The text may end in any state; brackets are balanced by then (PrepareText)
// and a text that wrote no code is a fault.

enum Expect : std::uint8_t { kOperand, kOperatorNext, kAfterSign, kFault };

// Which state follows each token in each state; kFault where the token is not
// admitted. Whatever a state admits, a number, "x" or bracket writes its code
// built from the pending code, and an operator, sign or function name becomes
// the pending code. A row holds one column more than there are kinds, so
// that it is found by a shift; no token has that kind.
constexpr std::size_t kGrammarColumns = 8;
static_assert(kKindCount < kGrammarColumns);
// clang-format off
constexpr std::array<std::array<Expect, kGrammarColumns>, 3> kGrammar{{
    //  number      x              (          )              + -         * / ^       function
    // operand expected
    {kOperatorNext, kOperatorNext, kOperand, kFault,        kAfterSign, kFault,     kAfterSign,
     kFault},
    // operator expected
    {kFault,        kFault,        kFault,   kOperatorNext, kAfterSign, kAfterSign, kFault,
     kFault},
    // after a sign
    {kOperatorNext, kOperatorNext, kOperand, kFault,        kFault,     kFault,     kFault,
     kFault},
}};
// clang-format on

// Every grammar fault leaves this message; only an unidentifiable word or a
// full table leaves its own.
bool GrammarFault() {
  Fail(kMsgGrammar);
  return false;
}

// Where a reading of the text ends: the cursor on its last token, the count
// of codes written, and false at a fault (the message is already in the slot).
struct Reading {
  Cursor cursor;
  std::size_t codes;
  bool read;
};

// Reads the whole text. Out of line, one copy for each kind of text, so that
// the position, the pending code and the count stay in registers.
template <Text kText>
[[gnu::noinline]] Reading ReadFormula(Cursor cursor, Slot& slot) {
  std::int32_t pos = cursor.pos;
  Kind lastKind = cursor.kind;
  std::uint8_t lastCode = cursor.code;
  std::size_t codes = 0;
  const auto reading = [&](bool read) { return Reading{{pos, lastKind, lastCode}, codes, read}; };
  Expect expect = kOperand;
  // 1 (the code of "+") before the first operand and after every code
  // written, as nothing is pending there.
  std::uint8_t pending = kPendingNone;
  for (;;) {
    std::uint8_t code = 0;
    const Kind kind = ReadToken<kText>(pos, code, slot);
    if (kind == kEnd) return reading(true);
    if (kind == kFailed) return reading(false);
    lastKind = kind;
    if (IsKeyword(kind)) lastCode = code;
    expect = kGrammar[expect][kind];
    if (expect == kFault) return reading(GrammarFault());
    if (WritesCode(kind)) {
      if (!WriteCode<kText>(slot, codes, kind, pending)) return reading(false);
      pending = kPendingNone;
    } else {
      pending = code;
    }
  }
}

}  // namespace

bool ParseF() {
  TranslatorState& state = Translator();
  Slot& slot = CurrentSlot();
  state.FConstIdx = 0;
  Cursor cursor = CursorOf(state);
  cursor.pos = -1;
  const Reading reading =
      IsShort() ? ReadFormula<Text::kShort>(cursor, slot) : ReadFormula<Text::kLong>(cursor, slot);
  Keep(state, reading.cursor);
  const std::size_t codes = reading.codes;
  slot.FCodeLen = static_cast<std::uint8_t>(codes);
  const bool read = reading.read;
  if (!read) return true;
  if (codes == 0) return Fail(kMsgGrammar);  // nothing to compute is a grammar fault too
  --slot.FCodeLen;  // from the count of codes to the position of the last one
  return false;
}

}  // namespace F_mdl

// Input: codes 0..FCodeLen with pending openings (PendingOpenCode of the
// operation they carry) and bare closings (kPendingClose).
// Output: openings kOpenCode, closings CloseCode of the carried operation.
#include "formula/translate/ResolveBrackets.h"

#include <array>
#include <cstddef>

#include "formula/ByteCode.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
namespace {

std::int32_t LastCode(const Slot& slot) {
  // FCodeLen can never name a position past the table, but the loops below
  // must not trust that.
  const std::int32_t last = slot.FCodeLen;
  const auto maxPos = static_cast<std::int32_t>(kCodeSize) - 1;
  return last < maxPos ? last : maxPos;
}

}  // namespace

// One pass with a stack of the openings not yet closed: a closing belongs to
// the latest of them, the partner a count of the levels between would find, and an
// opening becomes kOpenCode whether or not a partner follows.
void ResolveBrackets() {
  Slot& slot = CurrentSlot();
  auto& code = slot.FCode;
  // The pending codes of the unclosed openings; only entries below depth,
  // each written first, are read.
  std::array<std::uint8_t, kCodeSize> open;
  std::size_t depth = 0;
  const auto last = static_cast<std::size_t>(LastCode(slot));
  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint8_t c = code[i];
    if (IsPendingOpen(c)) {
      open[depth++] = c;  // at most one per code, so the stack never overflows
      code[i] = kOpenCode;
    } else if (c == kPendingClose && depth > 0) {
      code[i] = ResolvedClose(open[--depth]);
    }
  }
}

}  // namespace F_mdl

// Input: codes 0..FCodeLen with pending openings (PendingOpenCode of the
// operation they carry) and bare closings (kPendingClose).
// Output: openings kOpenCode, closings CloseCode of the carried operation.
#include "formula/translate/ResolveBrackets.h"

#include "formula/ByteCode.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {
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

}  // namespace F_mdl

// Access to the translator's working storage. Reads of the working text go
// through BufAt so that a scan running past either end sees 0, never memory
// outside FBuf.
#include "formula/translate/TranslatorState.h"

#include <algorithm>

namespace F_mdl {

TranslatorState& Translator() {
  static TranslatorState state;
  return state;
}

char BufAt(std::int32_t pos) {
  if (pos < 0 || pos >= static_cast<std::int32_t>(kBufSize)) return 0;
  return Translator().FBuf[static_cast<std::size_t>(pos)];
}

Slot& CurrentSlot() {
  if (Slot* slot = FindSlot(Translator().FCur)) return *slot;
  static Slot scratch;
  return scratch;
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

}  // namespace F_mdl

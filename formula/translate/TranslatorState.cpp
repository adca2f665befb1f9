// Access to the translator's working storage beyond the inline reads of the
// header: the current slot, messages, and the working text as a whole.
#include "formula/translate/TranslatorState.h"

#include <algorithm>

namespace F_mdl {

Slot& CurrentSlot() {
  if (Slot* slot = FindSlot(Translator().FCur)) return *slot;
  static Slot scratch;
  return scratch;
}

bool Fail(std::string_view message) {
  // assign keeps the slot's buffer, which the next message reuses.
  CurrentSlot().FErrText.assign(message);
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

// First stage of a translation: checks the typed text and writes its
// normalised form into the working text.
#pragma once

#include <string_view>

namespace F_mdl {

// True when the text is refused (message in the current slot); false when the
// normalised text is in FBuf, positions 0..FBufEnd, with zeros after it.
bool PrepareText(std::string_view text);

}  // namespace F_mdl

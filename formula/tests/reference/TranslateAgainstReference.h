// SetF and the reference translator on the same text, from the same slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace F_mdl::reference {

// Translates text into slot with SetF and into a copy of what the slot held
// with the reference. Empty when both leave the same slot bit for bit (codes,
// constants, length, verdict, message), the same working text and the same
// compiled program as the reference builder makes it; otherwise the first difference.
std::string TranslateAgainstReference(std::int32_t slot, std::string_view text);

}  // namespace F_mdl::reference

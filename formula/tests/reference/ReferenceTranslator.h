// The translator as it stood before its stages were rewritten for speed,
// kept unchanged so that the differential test and the translation fuzz
// target can hold the translator to it, input by input.
#pragma once

#include <string>
#include <string_view>

#include "formula/machine/SlotTable.h"

namespace F_mdl::reference {

// What a translation leaves behind.
struct Translation {
  Slot slot;            // FCode, FConst, FCodeLen, FErr and FErrText
  std::string working;  // the working text, up to its first 0
};

// Translates text the way SetF did, into a copy of before (what the slot
// held), so that even the remains of a failed translation can be compared.
Translation Translate(const Slot& before, std::string_view text);

}  // namespace F_mdl::reference

// The compiled program as the builder made it before it was rewritten for
// speed, and a comparison of two programs field by field.
#pragma once

#include <cstdint>
#include <string>

#include "formula/compiled/Instructions.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl::reference {

// What BuildProgram made of slot (numbered slotIndex) before its rewrite.
Program ReferenceProgram(const Slot& slot, std::uint32_t slotIndex);

// Empty when both programs have the same steps and the same instructions,
// every field and every constant's bits; otherwise the first difference.
std::string FirstProgramDifference(const Program& mine, const Program& theirs);

}  // namespace F_mdl::reference

// Compiles a slot's byte code into the instruction list that CalcF runs.
#pragma once

#include <cstdint>

#include "formula/compiled/Instructions.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

// Reads the code once, the way the walk would, into the value that every
// level computes; folds what does not depend on x; then lays the values out
// as accumulator instructions with fused steps for the common shapes.
// slotIndex is where the list falls back to the walk, should the code need
// a shape the instructions do not cover.
Program BuildProgram(const Slot& slot, std::uint32_t slotIndex);

// The same into program, reusing the storage it already has.
void BuildProgram(const Slot& slot, std::uint32_t slotIndex, Program& program);

// A list that just walks slot slotIndex byte by byte.
Program WalkProgram(std::uint32_t slotIndex);

// A list that fails whatever x is.
Program FailingProgram();

}  // namespace F_mdl

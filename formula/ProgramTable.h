// The compiled programs behind CalcF and CalcFBlock: one per slot, rebuilt
// whenever the slot's codes change, and the table of first instructions
// that CalcF jumps through.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formula/compiled/Instructions.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

// Refreshes the compiled program of a slot from its codes, and the entry
// table with it. Called for a slot whenever its codes change (InitF, every
// SetF).
void RebuildProgram(std::int32_t slot);

// The first instruction of every possible slot number, which is all CalcF
// needs, and one more entry that every other number is sent to: a slot
// outside the table gets a list that fails at once, so CalcF neither reads
// the table nor needs its size.
inline constexpr std::size_t kBeyondSlots = kMaxSlot + 1;
struct ProgramEntry {
  Handler run;  // the first instruction's handler, ready for the jump
  const Instr* first;
};

// Defined with the engine's other state in EngineState.cpp.
extern std::vector<Program> gPrograms;  // compiled form of slot i at index i
extern std::array<ProgramEntry, kBeyondSlots + 1> gEntries;

}  // namespace F_mdl

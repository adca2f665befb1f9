// The engine's module-wide state, in one place: the slot table, the walk's
// working storage, the compiled programs with CalcF's entry table, and the
// block runner's working storage and plans. Each piece is declared by the
// header of the layer that uses it (machine/SlotTable.h, machine/Evaluator.h,
// ProgramTable.h, compiled/block/BlockStorage.h, compiled/block/BlockPlanner.h). The translator
// keeps its working storage beside its stages (translate/TranslatorState.cpp).
//
// None of it is guarded: the engine is single-threaded. It runs on the
// program's one thread, where a translation, a walk, a CalcF and a
// CalcFBlock never overlap, so every piece exists once and is used in place,
// and nothing is allocated per evaluation. Calling the engine from a second
// thread is not supported.
#include <array>
#include <vector>

#include "formula/ProgramTable.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/block/BlockPlanner.h"
#include "formula/compiled/block/BlockStorage.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

namespace {

constinit std::vector<Slot> gSlots;

}  // namespace

std::vector<Slot>& Slots() { return gSlots; }

EvaluatorState gEvaluator;

constinit std::vector<Program> gPrograms;

// Every slot number fails until its first RebuildProgram, even before any
// code has run.
constinit std::array<ProgramEntry, kBeyondSlots + 1> gEntries = [] {
  std::array<ProgramEntry, kBeyondSlots + 1> entries{};
  entries.fill(ProgramEntry{kFailingInstruction.run, &kFailingInstruction});
  return entries;
}();

BlockStorage gBlock;
std::vector<block::BlockPlan> block::gPlans;

}  // namespace F_mdl

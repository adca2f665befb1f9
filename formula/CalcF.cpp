// The evaluation side of the module's entry points: CalcF and CalcFBlock run
// the compiled form kept for every slot beside the slot table, and
// RebuildProgram keeps that form in step with the slot's codes.
#include "formula/ProgramTable.h"

#include <algorithm>
#include <span>

#include "formula/F_mdl.h"
#include "formula/compiled/block/BlockRunner.h"
#include "formula/compiled/ProgramBuilder.h"
#include "formula/compiled/ProgramText.h"
#include "formula/machine/Evaluator.h"

namespace F_mdl {

void RebuildProgram(std::int32_t slot) {
  const std::vector<Slot>& slots = Slots();
  const bool resized = gPrograms.size() != slots.size();
  if (resized) {
    // A slot without a compiled form yet is walked; the next call compiles it.
    const std::size_t kept = std::min(gPrograms.size(), slots.size());
    gPrograms.resize(kept);
    for (std::size_t i = kept; i < slots.size(); ++i) {
      gPrograms.push_back(WalkProgram(static_cast<std::uint32_t>(i)));
    }
  }
  const Slot* s = FindSlot(slot);
  if (s != nullptr) {
    const auto index = static_cast<std::uint32_t>(slot);
    BuildProgram(*s, index, gPrograms[index]);
    gEntries[index] = ProgramEntry{gPrograms[index].code.front().run, gPrograms[index].code.data()};
  }
  // Only a new table moves the other programs; otherwise their entries stand.
  if (!resized) return;
  for (std::size_t i = 0; i < kBeyondSlots; ++i) {
    const Instr* first = i < gPrograms.size() ? gPrograms[i].code.data() : &kFailingInstruction;
    gEntries[i] = ProgramEntry{first->run, first};
  }
}

std::string DescribeProgram(std::int32_t slot) {
  const auto index = static_cast<std::uint32_t>(slot);
  if (index >= gPrograms.size()) return "no program";
  return Describe(gPrograms[index].steps);
}

bool CalcF(std::int32_t slot, double x, double& y) {
  // A choice rather than a jump: the slot number is data.
  const auto number = static_cast<std::uint32_t>(slot);
  const std::size_t index = number < kBeyondSlots ? number : kBeyondSlots;
  const ProgramEntry& entry = gEntries[index];
  return entry.run(entry.first, x, 0.0, y, gEvaluator.FLevel.data());
}

void CalcFBlock(std::int32_t slot, std::span<const double> xs, std::span<double> ys,
                std::span<bool> ok) {
  // The same slots as CalcF: those below kBeyondSlots with a compiled form.
  const auto number = static_cast<std::uint32_t>(slot);
  if (number >= kBeyondSlots || number >= gPrograms.size()) {
    std::fill_n(ok.begin(), std::min(xs.size(), ok.size()), false);
    return;
  }
  RunBlocks(gPrograms[number].steps, slot, xs, ys, ok);
}

}  // namespace F_mdl

// The evaluation side of the module's entry points: CalcF and CalcFBlock run
// the compiled form that the program table keeps for every slot.
#include <algorithm>
#include <cstddef>
#include <span>

#include "formula/F_mdl.h"
#include "formula/ProgramTable.h"
#include "formula/compiled/block/BlockRunner.h"
#include "formula/machine/Evaluator.h"

namespace F_mdl {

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
  if (RunBlocks(gPrograms[number].steps, slot, xs, ys, ok)) return;
  // A program the runner cannot plan goes point by point.
  const std::size_t n = std::min({xs.size(), ys.size(), ok.size()});
  for (std::size_t i = 0; i < n; ++i) ok[i] = CalcF(slot, xs[i], ys[i]);
}

}  // namespace F_mdl

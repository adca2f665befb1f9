// The block runner: a slot's plan run block by block. Failures travel as in
// the per-point form: a failed step leaves a non-finite value, which every
// later step keeps non-finite, and the value is tested once at the end. A
// check (a value the code computes and then discards) marks its elements as
// failed instead of stopping, and a division by a computed value turns a
// non-finite divisor into no value, exactly where the handlers do.
#include "formula/compiled/block/BlockRunner.h"

#include <algorithm>
#include <vector>

#include "formula/compiled/block/BlockDelivery.h"
#include "formula/compiled/block/BlockKernels.h"
#include "formula/compiled/block/BlockPlanner.h"

namespace F_mdl {

namespace {

using namespace block;

bool HasWideVectors() {
#if PLOTIKS_WIDE_KERNELS
  static const bool has = [] {
    __builtin_cpu_init();  // in case this runs before the library's own constructors
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

BlockPlan& PlanOf(std::size_t slot) {
  if (gPlans.size() <= slot) gPlans.resize(slot + 1);
  return gPlans[slot];
}

}  // namespace

bool CanRun(KernelCopy copy) { return copy == KernelCopy::kPlain || HasWideVectors(); }

KernelCopy& KernelCopySetting() {
  static KernelCopy copy = HasWideVectors() ? KernelCopy::kWide : KernelCopy::kPlain;
  return copy;
}

bool RunBlocks(const std::vector<Step>& steps, std::int32_t slot, std::span<const double> xs,
               std::span<double> ys, std::span<bool> ok) {
  constexpr std::size_t kN = kBlockSize;
  const std::size_t n = std::min({xs.size(), ys.size(), ok.size()});
  if (n == 0) return true;
  const KernelCopy copy = KernelCopySetting();
  BlockPlan* const plan =
      slot >= 0 && slot <= kMaxSlot ? &PlanOf(static_cast<std::size_t>(slot)) : nullptr;
  if (plan == nullptr || !plan->Prepare(steps, copy)) return false;
  const std::span<const PlannedKernel> kernels = plan->kernels();
  const bool checks = plan->checks();
  const Delivery deliver = DeliveryFor(checks, copy);
  for (std::size_t start = 0; start < n; start += kN) {
    const std::size_t count = std::min(kN, n - start);
    if (count == kN) {
      gBlock.x = xs.data() + start;
    } else {
      // The last block is filled up with its last abscissa; those values are
      // computed and dropped.
      std::copy_n(xs.begin() + static_cast<std::ptrdiff_t>(start), count, gBlock.xPad.begin());
      std::fill(gBlock.xPad.begin() + static_cast<std::ptrdiff_t>(count), gBlock.xPad.end(),
                xs[start + count - 1]);
      gBlock.x = gBlock.xPad.data();
    }
    if (plan->startsFromZero()) gBlock.acc.fill(0.0);  // the accumulator CalcF starts from
    if (checks) gBlock.failed.fill(0);
    for (const PlannedKernel& k : kernels) k.run(*k.step);
    double* y = ys.data() + start;
    bool* good = ok.data() + start;
    if (count == kN) {
      deliver(y, good);
    } else {
      DeliverPart(count, checks, y, good);
    }
  }
  return true;
}

}  // namespace F_mdl

// The extremum search: a walk from one end of the interval towards the other
// that goes on while the value improves and turns back with half the step when
// it does not. It finds the first local extremum met from the starting end.
#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "search/Functions_Mdl.h"
#include "search/SearchSupport.h"

namespace Functions_Mdl {

namespace {

using detail::kMaxWalkIterations;
using detail::kMinStep;
using detail::kStepShrink;
using detail::ToSingle;

// Whether moving from the value at p to the value at q is a step forward.
// Equal values are not: the walk turns back on a plateau.
bool Improves(bool isMax, double yP, double yQ) { return isMax ? yP < yQ : yP > yQ; }

}  // namespace

bool FindExtremum(std::int32_t slot, bool isMax, float a, float& b, double step, double& x) {
  if (!detail::SlotExists(slot) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(step)) {
    return false;
  }

  // The walk ends at a step of 0.00001, or earlier in the halving when the
  // first step is so small (a zoomed-in plot) that 0.00001 would end it at
  // once: the precision then stays relative to the first step.
  const double lastStep = std::min(kMinStep, std::fabs(step) / kStepShrink);

  double p = a;
  float lo = a;
  float hi = b;
  if (a > b) {
    // Walk from a down to b; the caller's b receives the larger end.
    step = -step;
    lo = b;
    hi = a;
    b = a;
  }

  int iterations = 0;
  while (std::fabs(step) > lastStep) {
    if (++iterations > kMaxWalkIterations) {
      return false;
    }
    const double q = p + step;
    // The ends are tested before anything is evaluated, so the walk never
    // leaves the interval (as far as single precision tells).
    float qSingle = 0;
    if (!ToSingle(q, qSingle)) {
      return false;
    }
    if ((step > 0 && qSingle > hi) || (step < 0 && qSingle < lo)) {
      break;
    }

    double yP = 0;
    if (!F_mdl::CalcF(slot, p, yP)) {
      return false;
    }
    // Far from the origin a small step may vanish in p + step; the two points
    // are then one, the values equal, and the walk turns as on a plateau.
    double yQ = yP;
    if (q != p && !F_mdl::CalcF(slot, q, yQ)) {
      return false;
    }

    if (Improves(isMax, yP, yQ)) {
      p = q;
    } else {
      step = -step / 2;
    }
  }

  x = p;
  return true;
}

}  // namespace Functions_Mdl

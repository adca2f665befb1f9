// The extremum search: the largest (or smallest) value of the closed interval.
// The interval is sampled from one end to the other; the best sample is then
// refined by a walk with halving steps between its two neighbouring samples.
#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "search/Functions_Mdl.h"
#include "search/SearchSupport.h"

namespace Functions_Mdl {

namespace {

using detail::kMaxSampleSteps;
using detail::kMaxWalkIterations;
using detail::kMinStep;
using detail::kStepShrink;

// Whether the value yQ is better than yP. Equal values are not: the earlier
// sample stays best, and the walk turns back on a plateau.
bool Improves(bool isMax, double yP, double yQ) { return isMax ? yP < yQ : yP > yQ; }

struct Sample {
  double x;
  double y;
};

// Samples a, a + h, a + 2h, ... while short of b, then b itself, and keeps
// the first of the best. False when any sample cannot be evaluated.
bool BestSample(std::int32_t slot, bool isMax, double a, double b, double h, Sample& best) {
  const double direction = b < a ? -1.0 : 1.0;
  if (!F_mdl::CalcF(slot, a, best.y)) {
    return false;
  }
  best.x = a;
  for (int k = 1; k <= kMaxSampleSteps; ++k) {
    // Each abscissa from the end, not by adding: no drift over many steps.
    double t = a + direction * h * k;
    const bool last = direction > 0 ? t >= b : t <= b;
    if (last) {
      t = b;
    }
    double y = 0;
    if (!F_mdl::CalcF(slot, t, y)) {
      return false;
    }
    if (Improves(isMax, best.y, y)) {
      best = Sample{t, y};
    }
    if (last) {
      break;
    }
  }
  return true;
}

// The halving walk from the best sample, kept between its neighbouring
// samples lo..hi (already cut to the interval): it moves while the value
// improves and turns back with half the step when it does not or when the
// step would leave lo..hi. False when a point of the walk cannot be evaluated.
bool Refine(std::int32_t slot, bool isMax, double lo, double hi, double step, Sample& p) {
  // Ends at a step of 0.00001, or earlier in the halving when the first step
  // is so small (a zoomed-in plot) that 0.00001 would end it at once.
  const double lastStep = std::min(kMinStep, std::fabs(step) / kStepShrink);
  for (int iterations = 0; std::fabs(step) > lastStep; ++iterations) {
    if (iterations > kMaxWalkIterations) {
      // Only a formula that wavers at every scale gets here; every point the
      // walk moved to was better than the best sample, so p stands.
      break;
    }
    const double q = p.x + step;
    // Far from the origin a small step may vanish in p + step; the two points
    // are then one and the walk turns as on a plateau.
    double yQ = p.y;
    const bool inside = q >= lo && q <= hi;
    if (inside && q != p.x && !F_mdl::CalcF(slot, q, yQ)) {
      return false;
    }
    if (inside && Improves(isMax, p.y, yQ)) {
      p = Sample{q, yQ};
    } else {
      step = -step / 2;
    }
  }
  return true;
}

}  // namespace

bool FindExtremum(std::int32_t slot, bool isMax, float a, float& b, double step, double& x) {
  if (!detail::SlotExists(slot) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(step)) {
    return false;
  }
  const double from = a;
  const double to = b;
  const double lo = std::min(from, to);
  const double hi = std::max(from, to);
  if (a > b) {
    // The caller's b receives the larger end.
    b = a;
  }

  // More samples than kMaxSampleSteps take the step that gives exactly so many.
  const double span = hi - lo;
  double h = std::fabs(step);
  if (!(span / kMaxSampleSteps < h)) {
    h = span / kMaxSampleSteps;
  }

  Sample best{from, 0};
  if (!BestSample(slot, isMax, from, to, h, best)) {
    return false;
  }
  if (h > 0) {
    const double walkStep = to < from ? -h : h;
    if (!Refine(slot, isMax, std::max(lo, best.x - h), std::min(hi, best.x + h), walkStep, best)) {
      return false;
    }
  }
  x = best.x;
  return true;
}

}  // namespace Functions_Mdl

// The crossing search: bisection of the interval on the sign of the
// difference between the current formula and the other one (or the X axis).
#include <algorithm>
#include <cmath>

#include "formula/F_mdl.h"
#include "search/Functions_Mdl.h"
#include "search/SearchSupport.h"

namespace Functions_Mdl {

namespace {

using detail::kStopWidth;
using detail::ToSingle;

// The other partner of a crossing: the X axis or a formula slot.
struct Partner {
  bool isAxis = true;
  std::int32_t slot = 0;
};

// The difference F(t) - G(t). The current formula is evaluated before the
// other one. False when either evaluation fails or the difference is not a
// finite number.
bool DifferenceAt(std::int32_t slot, Partner other, double t, double& d) {
  double f = 0;
  if (!F_mdl::CalcF(slot, t, f)) {
    return false;
  }
  double g = 0;
  if (!other.isAxis && !F_mdl::CalcF(other.slot, t, g)) {
    return false;
  }
  d = f - g;
  return std::isfinite(d);
}

int SignOf(double d) { return (d > 0) - (d < 0); }

// The sign (-1, 0 or +1) of F(t) - G(t); false as DifferenceAt.
bool SignOfDifference(std::int32_t slot, Partner other, double t, int& sign) {
  double d = 0;
  if (!DifferenceAt(slot, other, t, d)) {
    return false;
  }
  sign = SignOf(d);
  return true;
}

}  // namespace

bool FindIntersection(std::int32_t slot, std::int32_t other, float a, float& b, double& x) {
  if (!detail::SlotExists(slot) || other < 0 || !std::isfinite(a) || !std::isfinite(b)) {
    return false;
  }
  Partner partner;
  if (other > 0) {
    partner.isAxis = false;
    partner.slot = other - 1;
    if (!detail::SlotExists(partner.slot)) {
      return false;
    }
  }

  // Equal signs at the ends: no crossing, an even number of them, or both
  // ends exactly on one.
  double endA = 0;
  double endB = 0;
  if (!DifferenceAt(slot, partner, a, endA) || !DifferenceAt(slot, partner, b, endB) ||
      SignOf(endA) == SignOf(endB)) {
    return false;
  }

  for (;;) {
    int s1 = 0;
    if (!SignOfDifference(slot, partner, a, s1)) {
      return false;
    }
    const double m = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) / 2;
    int s2 = 0;
    if (!SignOfDifference(slot, partner, m, s2)) {
      return false;
    }
    float mSingle = 0;
    if (!ToSingle(m, mSingle)) {
      return false;
    }
    // Once the ends are neighbouring singles (beyond about 128 in magnitude
    // they lie further apart than the stopping width) the middle rounds onto
    // an end and halving no longer narrows anything.
    const bool stalled = mSingle == a || mSingle == b;
    if (s2 == s1) {
      a = mSingle;
    } else {
      b = mSingle;
    }
    if (stalled || std::fabs(b - a) <= kStopWidth) {
      break;
    }
  }

  // The sign also changes across a pole or a jump (tan x, 1/x, x/abs(x)),
  // where the difference grows instead of vanishing: a crossing must come
  // closer to zero than the larger end of the interval.
  const double m = (static_cast<double>(a) + static_cast<double>(b)) / 2;
  double d = 0;
  if (!DifferenceAt(slot, partner, m, d) ||
      std::fabs(d) >= std::max(std::fabs(endA), std::fabs(endB))) {
    return false;
  }
  x = m;
  return true;
}

}  // namespace Functions_Mdl

// The turning points of sin and cos and the poles of tan are the points
// v = (k + shift) * pi: k is found from v / pi, with a margin for the
// rounding of that quotient, so that a point near an end counts as inside
// (which only widens the range).
#include "formula/interval/Periodic.h"

#include <cmath>
#include <numbers>

namespace F_mdl::interval {

namespace {

// Beyond this the quotient by pi is too coarse to place a turning point.
constexpr double kPlaceable = 0x1p30;
constexpr double kFullTurn = 6.5;  // more than 2*pi

struct Turns {
  bool even = false;  // some k inside is even
  bool odd = false;   // some k inside is odd
};

// Which k with (k + shift) * pi in [lo, hi]; both when unknown.
Turns TurnsInside(Range v, double shift) {
  Turns turns;
  if (std::fabs(v.lo) > kPlaceable || std::fabs(v.hi) > kPlaceable || v.hi - v.lo > kFullTurn) {
    turns.even = turns.odd = true;
    return turns;
  }
  const double tLo = v.lo / std::numbers::pi - shift;
  const double tHi = v.hi / std::numbers::pi - shift;
  const double margin = 1e-9 + (std::fabs(tLo) + std::fabs(tHi)) * 2e-15;
  const double first = std::ceil(tLo - margin);
  const double last = std::floor(tHi + margin);
  if (last < first) return turns;
  if (last > first) {
    turns.even = turns.odd = true;
    return turns;
  }
  const bool odd = std::fmod(first, 2.0) != 0.0;
  turns.odd = odd;
  turns.even = !odd;
  return turns;
}

Range Clamp(Range r) {
  if (r.lo < -1.0) r.lo = -1.0;
  if (r.hi > 1.0) r.hi = 1.0;
  return r;
}

// The range of a monotone piece: its ends' values, widened.
Range Ends(double a, double b) { return Widen(a < b ? Range{a, b} : Range{b, a}); }

}  // namespace

Range SinRange(Range v) {
  if (IsPoint(v)) return Point(std::sin(v.lo));
  const Turns turns = TurnsInside(v, 0.5);  // maxima at even k, minima at odd
  Range r = Ends(std::sin(v.lo), std::sin(v.hi));
  if (turns.even) r.hi = 1.0;
  if (turns.odd) r.lo = -1.0;
  return Clamp(r);
}

Range CosRange(Range v) {
  if (IsPoint(v)) return Point(std::cos(v.lo));
  const Turns turns = TurnsInside(v, 0.0);
  Range r = Ends(std::cos(v.lo), std::cos(v.hi));
  if (turns.even) r.hi = 1.0;
  if (turns.odd) r.lo = -1.0;
  return Clamp(r);
}

Range TanRange(Range v, Verdict& verdict) {
  if (IsPoint(v)) return Point(std::tan(v.lo));
  const Turns poles = TurnsInside(v, 0.5);
  if (poles.even || poles.odd) {
    verdict.Break();
    return kAll;
  }
  return Ends(std::tan(v.lo), std::tan(v.hi));
}

}  // namespace F_mdl::interval

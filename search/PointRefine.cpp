// Bisection for zeros, golden sections and Richardson-corrected parabolas
// for extrema.
#include "search/PointRefine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace points_of_interest::detail {

namespace {

// Bisection halves its bracket at most this often: from the largest double
// to the smallest takes some 2100 halvings.
constexpr int kMaxHalvings = 2200;
// Golden sections shrink the bracket to this share of its width; the values
// of a smooth extremum tie below about the square root of the rounding, so
// finer sections would only follow the rounding. Parabolas take it from
// there: their bias goes with the square of the distance to the vertex,
// which the first one makes small, and with the square of the stencil,
// which Richardson takes out; a wide stencil keeps the rounding small.
constexpr double kGoldenShare = 1e-3;
constexpr int kMaxSections = 200;
// The parabolas' half-width: this share of the bracket the walk gave, less
// where the best point lies nearer an end than kStencilRoom half-widths.
constexpr double kStencilShare = 1.0 / 16.0;
constexpr double kStencilRoom = 2.5;
constexpr double kGrowth = 4.0;
constexpr double kWidestStencil = 1e-4;
constexpr double kGolden = 0.6180339887498949;

// Values this close (relative) tie.
constexpr double kTie = 16.0 * DBL_EPSILON;

int SignOf(double v) { return (v > 0.0) - (v < 0.0); }

// The value of f at x, or false. Values that are no numbers count as none.
bool ValueAt(const PieceFunction& f, double x, double& y) {
  double v = 0.0;
  if (!f.Value(x, v) || !std::isfinite(v)) return false;
  y = v;
  return true;
}

// Whether value a is better than b for the extremum sought.
bool Better(bool isMax, double a, double b) { return isMax ? a > b : a < b; }

// Whether value a is worse than b by more than their rounding: the values
// about an extremum tie to within it.
bool Worse(bool isMax, double a, double b) {
  const double slack = kTie * std::max(std::fabs(a), std::fabs(b));
  return isMax ? a < b - slack : a > b + slack;
}

// The vertex of the parabola through (c - h, c, c + h); false when the three
// do not curve the way the extremum does or an evaluation fails.
bool Vertex(const PieceFunction& f, bool isMax, double c, double h, double& vertex) {
  double fm = 0.0;
  double f0 = 0.0;
  double fp = 0.0;
  if (!ValueAt(f, c - h, fm) || !ValueAt(f, c, f0) || !ValueAt(f, c + h, fp)) return false;
  const double bend = fp - 2.0 * f0 + fm;
  if (isMax ? !(bend < 0.0) : !(bend > 0.0)) return false;
  vertex = c - h * (fp - fm) / (2.0 * bend);
  return std::isfinite(vertex);
}

// The Richardson combination of the vertices for half-widths h and 2h, whose
// bias grows as the square of the half-width; false as Vertex, or when the
// stencil leaves lo..hi.
bool PolishedVertex(const PieceFunction& f, bool isMax, double c, double h, double lo, double hi,
                    double& vertex) {
  if (!(c - 2.0 * h > lo && c + 2.0 * h < hi) || !(h > 0.0)) return false;
  double near = 0.0;
  double far = 0.0;
  if (!Vertex(f, isMax, c, h, near) || !Vertex(f, isMax, c, 2.0 * h, far)) return false;
  vertex = (4.0 * near - far) / 3.0;
  return vertex > lo && vertex < hi;
}

// The half-width h grown by kGrowth as long as the samples at 2h and 4h on
// both sides still fall away from c in turn, up to kWidestStencil of c: a
// bracket found at a deep zoom is too narrow for values to show its vertex
// to within kRelativeX.
double Widened(const PieceFunction& f, bool isMax, double c, double h) {
  double centre = 0.0;
  if (!ValueAt(f, c, centre)) return h;
  const double widest = kWidestStencil * std::fabs(c);
  while (h * kGrowth <= widest) {
    const double wider = h * kGrowth;
    double nearLeft = 0.0;
    double nearRight = 0.0;
    double farLeft = 0.0;
    double farRight = 0.0;
    if (!ValueAt(f, c - wider, nearLeft) || !ValueAt(f, c + wider, nearRight) ||
        !ValueAt(f, c - 2.0 * wider, farLeft) || !ValueAt(f, c + 2.0 * wider, farRight)) {
      break;
    }
    if (!Better(isMax, centre, nearLeft) || !Better(isMax, centre, nearRight) ||
        !Better(isMax, nearLeft, farLeft) || !Better(isMax, nearRight, farRight)) {
      break;
    }
    h = wider;
  }
  return h;
}

}  // namespace

bool BracketDone(double lo, double hi) {
  const double mid = lo + (hi - lo) / 2.0;
  if (!(mid > lo && mid < hi)) return true;
  return hi - lo <= kRelativeX * std::max(std::fabs(lo), std::fabs(hi));
}

bool RefineZero(const PieceFunction& f, double a, double b, double fa, double& x) {
  const int signA = SignOf(fa);
  for (int i = 0; i < kMaxHalvings && !BracketDone(a, b); ++i) {
    const double m = a + (b - a) / 2.0;
    double fm = 0.0;
    if (!ValueAt(f, m, fm)) return false;
    if (fm == 0.0) {
      x = m;
      return true;
    }
    if (SignOf(fm) == signA) {
      a = m;
    } else {
      b = m;
    }
  }
  x = a + (b - a) / 2.0;
  return true;
}

bool RefineExtremum(const PieceFunction& f, bool isMax, double lo, double hi, double& x,
                    double& y) {
  double outerLo = lo;
  double outerHi = hi;
  double x1 = hi - kGolden * (hi - lo);
  double x2 = lo + kGolden * (hi - lo);
  double f1 = 0.0;
  double f2 = 0.0;
  if (!ValueAt(f, x1, f1) || !ValueAt(f, x2, f2)) return false;
  const double stop = (hi - lo) * kGoldenShare;
  for (int i = 0; i < kMaxSections && hi - lo > stop && !BracketDone(lo, hi); ++i) {
    if (Better(isMax, f1, f2)) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      if (!ValueAt(f, x1, f1)) return false;
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      if (!ValueAt(f, x2, f2)) return false;
    }
  }
  double best = Better(isMax, f1, f2) ? x1 : x2;
  double bestValue = Better(isMax, f1, f2) ? f1 : f2;

  // Two rounds of parabolas, the second about the first's vertex; a vertex
  // is kept only where its value is no worse.
  for (int round = 0; round < 2; ++round) {
    // As wide as the stencil may be about the best point, so that rounding
    // moves the vertex least; at least the golden bracket.
    const double room = std::min(best - outerLo, outerHi - best) / kStencilRoom;
    const double h = Widened(
        f, isMax, best, std::max(hi - lo, std::min((outerHi - outerLo) * kStencilShare, room)));
    outerLo = std::min(outerLo, best - 3.0 * h);
    outerHi = std::max(outerHi, best + 3.0 * h);
    double vertex = 0.0;
    double value = 0.0;
    if (!PolishedVertex(f, isMax, best, h, outerLo, outerHi, vertex) ||
        !ValueAt(f, vertex, value) || Worse(isMax, value, bestValue)) {
      break;
    }
    best = vertex;
    bestValue = value;
  }
  x = best;
  y = bestValue;
  return true;
}

}  // namespace points_of_interest::detail

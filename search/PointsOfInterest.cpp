// The walk over pieces of the window for FindOwnPoints and FindCrossings.
//
// A piece is left at once when its enclosure says the function has no value
// there, or cannot reach the axis (for zeros) nor the window's rows (for
// extrema). Where extrema are sought the derivative is enclosed with the
// value: a surely defined and continuous piece whose derivative keeps one
// sign is monotone, so it holds no turn and at most one zero, and is decided
// by its ends; where the derivative is known but may be 0, the piece is
// halved down to the smallest unless its value is one number. Otherwise, a
// piece where the function is surely defined and continuous is settled when
// its enclosure stays within the hull of its ends' values: it holds no turn
// that rises above or sinks below both ends, and a sign change between its
// ends is taken as one zero. An enclosure widens with the repetitions of x
// in a formula, so a piece no wider than a pixel column is also settled when
// it exceeds that hull by no more than the hull's own height (a turn near an
// end shows as the next piece turning the other way). Any other piece is
// halved, down to the smallest piece, which its two ends and its middle
// decide. The settled and decided pieces come in x order, each rising,
// falling or flat; where one rising run meets a falling one (or the reverse)
// with no gap between them lies an extremum.
#include "search/PointsOfInterest.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "search/PointRefine.h"

namespace points_of_interest {

namespace {

using F_mdl::FEnclosure;
using F_mdl::Surety;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Values of two samples closer than this (relative to the larger) count as
// equal: the rounding of a formula that is flat there.
constexpr double kFlat = 16.0 * DBL_EPSILON;
// An enclosure beyond its ends' hull by this much of the values' size is
// still within it: the enclosures widen what the library rounds.
constexpr double kStrict = 0x1p-40;
// A column-wide piece may exceed its hull by this many of the hull's height.
constexpr double kLoose = 1.0;
// An extremum whose value is this small against the values at its bracket's
// ends touches the axis: a zero without a sign change.
constexpr double kTouching = 1e-9;
// Where continuity is not known, a refined point is refused as a pole when
// its value outgrows the samples that bracketed it by more than this.
constexpr double kPoleGrowth = 4.0;
// Where only turns are sought and the derivative is not known, samples
// decide pieces of this part of a column: an enclosure of f alone cannot
// show a piece free of turns wherever x repeats in the formula, and halving
// such pieces further would cost the enclosures of every smallest piece of
// the window.
constexpr double kTurnParts = 4.0;
// A sweep takes at most this many samples.
constexpr double kMaxSweep = 65536.0;
// The pieces one walk may enclose: this many per column, and a floor.
constexpr double kWorkPerColumn = 64.0;
constexpr double kWorkFloor = 4096.0;

int SignOf(double v) { return (v > 0.0) - (v < 0.0); }

// What the enclosures say of a piece's derivative.
struct SlopeSays {
  bool known = false;     // finite bounds
  bool monotone = false;  // of one sign, or 0 throughout
};

SlopeSays Read(const F_mdl::FSlope& s) {
  SlopeSays says;
  says.known = std::isfinite(s.dlo) && std::isfinite(s.dhi);
  says.monotone = says.known && (s.dlo > 0.0 || s.dhi < 0.0 || (s.dlo == 0.0 && s.dhi == 0.0));
  return says;
}

struct Sample {
  double x = 0.0;
  double y = 0.0;
  bool ok = false;
};

Sample At(const PieceFunction& f, double x) {
  Sample s;
  s.x = x;
  double y = 0.0;
  s.ok = f.Value(x, y) && std::isfinite(y);
  if (s.ok) s.y = y;
  return s;
}

struct Piece {
  Sample a;
  Sample b;
};

// f - g, with the enclosure of f over the last piece kept for the window's
// rows.
class Difference final : public PieceFunction {
 public:
  Difference(const PieceFunction& f, const PieceFunction& g) : f_(f), g_(g) {}

  FEnclosure Enclose(double x0, double x1) const override {
    const FEnclosure ef = f_.Enclose(x0, x1);
    lastFirst_ = ef;
    const FEnclosure eg = g_.Enclose(x0, x1);
    if (ef.defined == Surety::SurelyNot || eg.defined == Surety::SurelyNot) {
      return FEnclosure{kInf, -kInf, Surety::SurelyNot, Surety::SurelyNot};
    }
    // Rounded outwards, so that a sign it proves is the differences' sign.
    double lo = std::nextafter(ef.lo - eg.hi, -kInf);
    double hi = std::nextafter(ef.hi - eg.lo, kInf);
    if (std::isnan(lo)) lo = -kInf;
    if (std::isnan(hi)) hi = kInf;
    return FEnclosure{lo, hi, std::min(ef.defined, eg.defined),
                      std::min(ef.continuous, eg.continuous)};
  }

  bool Value(double x, double& y) const override {
    double fy = 0.0;
    double gy = 0.0;
    if (!f_.Value(x, fy) || !g_.Value(x, gy)) return false;
    const double d = fy - gy;
    if (!std::isfinite(d)) return false;
    y = d;
    return true;
  }

  const FEnclosure& LastFirst() const { return lastFirst_; }

 private:
  const PieceFunction& f_;
  const PieceFunction& g_;
  mutable FEnclosure lastFirst_{};
};

struct Found {
  double x;
  double y;
};

class Walker {
 public:
  // Walks `walked` for its zeros (and extrema when `turns`); the points' y
  // are the values of `shown`, and `difference`, when given, is `walked`.
  Walker(const PieceFunction& walked, const PieceFunction& shown, const Difference* difference,
         const SearchWindow& window, bool turns)
      : f_(walked),
        shown_(shown),
        difference_(difference),
        window_(window),
        column_((window.right - window.left) / std::max(1, window.columns)),
        minPiece_(column_ / kPartsOfColumn),
        turnPiece_(column_ / kTurnParts),
        budget_(kWorkPerColumn * std::max(1, window.columns) + kWorkFloor),
        // The own zeros lie on the axis: none when the axis is not in view.
        zerosOpen_(difference != nullptr || (window.bottom <= 0.0 && window.top >= 0.0)),
        maximaOpen_(turns),
        minimaOpen_(turns) {}

  void Run() {
    if (!(window_.left < window_.right) || !(window_.bottom < window_.top)) return;
    std::vector<Piece> pieces;
    pieces.push_back(Piece{At(f_, window_.left), At(f_, window_.right)});
    while (!pieces.empty() && (zerosOpen_ || maximaOpen_ || minimaOpen_)) {
      const Piece piece = pieces.back();
      pieces.pop_back();
      Visit(piece, pieces);
    }
  }

  std::vector<Found> zeros;
  std::vector<Found> maxima;
  std::vector<Found> minima;
  bool tooManyZeros = false;
  bool tooManyMaxima = false;
  bool tooManyMinima = false;
  bool coarse = false;

 private:
  void Visit(const Piece& p, std::vector<Piece>& pieces) {
    ++work_;
    const double a = p.a.x;
    const double b = p.b.x;
    // The derivative is walked with the value only while turns are sought.
    SlopeSays slope;
    FEnclosure e{};
    if (maximaOpen_ || minimaOpen_) {
      const F_mdl::FSlope s = f_.EncloseSlope(a, b);
      e = s;
      slope = Read(s);
    } else {
      e = f_.Enclose(a, b);
    }
    if (e.defined == Surety::SurelyNot) {
      Break();
      return;
    }
    // The rows the shown function reaches here.
    const FEnclosure& rows = difference_ != nullptr ? difference_->LastFirst() : e;
    const bool inRows = !(rows.hi < window_.bottom) && !(rows.lo > window_.top);
    const bool zeroHere = zerosOpen_ && inRows && !(e.lo > 0.0) && !(e.hi < 0.0);
    const bool turnHere = (maximaOpen_ || minimaOpen_) && inRows;
    if (!zeroHere && !turnHere) {
      Break();
      return;
    }
    const bool sure =
        e.defined == Surety::Surely && e.continuous == Surety::Surely && p.a.ok && p.b.ok;
    // A turn in a piece at the window's edge has no run before it (or after
    // it) to show it: such pieces settle only by the strict rule and are
    // halved down to the smallest.
    const bool atEdge = a == window_.left || b == window_.right;
    if (sure && slope.monotone) {
      Decide(p.a, p.b, true, zeroHere, turnHere);
      return;
    }
    // A known derivative that may be 0: the piece is halved rather than
    // trusted to samples or to its values' hull, which a pair of turns inside
    // it may keep to; only a value the same throughout settles it.
    const bool provable = turnHere && slope.known;
    if (sure && (provable ? e.lo == e.hi && Settled(e, p, zeroHere, false)
                          : Settled(e, p, zeroHere, !atEdge))) {
      Decide(p.a, p.b, true, zeroHere, turnHere);
      return;
    }
    const bool continuous = e.defined == Surety::Surely && e.continuous == Surety::Surely;
    if (work_ >= budget_) {
      Sweep(p, continuous, zeroHere, turnHere);
      return;
    }
    const double m = a + (b - a) / 2.0;
    if (!(m > a && m < b)) {
      Decide(p.a, p.b, false, zeroHere, turnHere);
      return;
    }
    const Sample mid = At(f_, m);
    if (b - a <= (zeroHere || atEdge || provable ? minPiece_ : turnPiece_)) {
      if (!p.a.ok || !mid.ok || !p.b.ok) {
        Break();
        return;
      }
      Decide(p.a, mid, continuous, zeroHere, turnHere);
      Decide(mid, p.b, continuous, zeroHere, turnHere);
      return;
    }
    pieces.push_back(Piece{mid, p.b});
    pieces.push_back(Piece{p.a, mid});
  }

  // The work ran out: the piece is decided by samples a turn piece apart.
  void Sweep(const Piece& p, bool continuous, bool zeroHere, bool turnHere) {
    const double width = p.b.x - p.a.x;
    const double count = width / turnPiece_;
    // Also 1 for a count that is no number.
    const int n = count > 1.0 ? static_cast<int>(std::min(std::ceil(count), kMaxSweep)) : 1;
    if (n > 2) coarse = true;
    Sample last = p.a;
    for (int i = 1; i <= n; ++i) {
      const Sample next = i == n ? p.b : At(f_, p.a.x + width * (static_cast<double>(i) / n));
      if (!last.ok || !next.ok) {
        Break();
      } else {
        Decide(last, next, continuous, zeroHere, turnHere);
      }
      last = next;
    }
  }

  // Whether a surely continuous piece needs no halving.
  bool Settled(const FEnclosure& e, const Piece& p, bool zeroHere, bool loose) const {
    const double lo = std::min(p.a.y, p.b.y);
    const double hi = std::max(p.a.y, p.b.y);
    // Ends of one sign with the axis in reach may hide a pair of zeros.
    if (zeroHere && SignOf(p.a.y) * SignOf(p.b.y) > 0) return false;
    const double over = std::max({lo - e.lo, e.hi - hi, 0.0});
    if (over <= kStrict * std::max(std::fabs(lo), std::fabs(hi))) return true;
    return loose && p.b.x - p.a.x <= column_ && over <= kLoose * (hi - lo);
  }

  // One decided stretch from a to b, both with values.
  void Decide(const Sample& a, const Sample& b, bool sure, bool zeroHere, bool turnHere) {
    if (!a.ok || !b.ok) {
      Break();
      return;
    }
    if (zeroHere && zerosOpen_) {
      if (a.y == 0.0) {
        AddZero(a.x);
      } else if (b.y == 0.0) {
        AddZero(b.x);
      } else if (SignOf(a.y) != SignOf(b.y)) {
        double x = 0.0;
        if (detail::RefineZero(f_, a.x, b.x, a.y, x) && (sure || NoPoleAt(x, a.y, b.y))) {
          AddZero(x);
        }
      }
    }
    if (turnHere) {
      Step(a, b, sure);
    } else {
      Break();
    }
  }

  // Whether the zero found where continuity is not known is a zero and not
  // the sign change at a pole or a jump: its value is smaller than both ends'.
  bool NoPoleAt(double x, double ya, double yb) const {
    double y = 0.0;
    if (!f_.Value(x, y)) return false;
    return y == 0.0 || std::fabs(y) < std::min(std::fabs(ya), std::fabs(yb));
  }

  // The run of stretches: rising (+1), falling (-1) or flat (0).
  void Step(const Sample& a, const Sample& b, bool sure) {
    if (!chainOpen_ || chainEnd_ != a.x) {
      chainOpen_ = true;
      hasDirection_ = false;
    }
    chainEnd_ = b.x;
    const double change = b.y - a.y;
    const int direction =
        std::fabs(change) <= kFlat * std::max(std::fabs(a.y), std::fabs(b.y)) ? 0 : SignOf(change);
    if (direction == 0) {
      runSure_ = runSure_ && sure;
      return;
    }
    if (hasDirection_ && direction != direction_) {
      Turn(runStart_, a, b, direction_ > 0, runSure_ && sure);
    }
    direction_ = direction;
    hasDirection_ = true;
    runStart_ = a;
    runSure_ = sure;
  }

  void Break() { chainOpen_ = false; }

  // An extremum between lo and hi, past the sample `turn` where the run
  // changed direction.
  void Turn(const Sample& lo, const Sample& turn, const Sample& hi, bool isMax, bool sure) {
    if (isMax ? !maximaOpen_ : !minimaOpen_) return;
    double x = 0.0;
    double y = 0.0;
    if (!detail::RefineExtremum(f_, isMax, lo.x, hi.x, x, y)) return;
    if (!sure) {
      // A pole between the samples draws the refinement towards it.
      const double outer = isMax ? std::max(lo.y, hi.y) : std::min(lo.y, hi.y);
      const double inner = isMax ? std::min(lo.y, hi.y) : std::max(lo.y, hi.y);
      if (std::fabs(y - outer) > kPoleGrowth * std::fabs(turn.y - inner)) return;
    }
    const double scale = std::max(std::fabs(lo.y), std::fabs(hi.y));
    if (zerosOpen_ && difference_ == nullptr && (isMax ? y <= 0.0 : y >= 0.0) &&
        std::fabs(y) <= kTouching * scale) {
      AddZero(x);
    }
    double shownY = y;
    if (difference_ != nullptr && !shown_.Value(x, shownY)) return;
    if (!InWindow(x, shownY)) return;
    std::vector<Found>& list = isMax ? maxima : minima;
    if (!list.empty() && x - list.back().x <= minPiece_) return;
    list.push_back(Found{x, shownY});
    if (list.size() > kMaxOfKind) {
      list.clear();
      (isMax ? tooManyMaxima : tooManyMinima) = true;
      (isMax ? maximaOpen_ : minimaOpen_) = false;
    }
  }

  void AddZero(double x) {
    double y = 0.0;
    if (!shown_.Value(x, y) || !InWindow(x, y)) return;
    if (!zeros.empty() && std::fabs(x - zeros.back().x) <= minPiece_) return;
    zeros.push_back(Found{x, y});
    if (zeros.size() > kMaxOfKind) {
      zeros.clear();
      tooManyZeros = true;
      zerosOpen_ = false;
    }
  }

  bool InWindow(double x, double y) const {
    return x >= window_.left && x <= window_.right && y >= window_.bottom && y <= window_.top;
  }

  const PieceFunction& f_;
  const PieceFunction& shown_;
  const Difference* difference_;
  SearchWindow window_;
  double column_;
  double minPiece_;
  double turnPiece_;
  double budget_;
  double work_ = 0.0;
  bool zerosOpen_;
  bool maximaOpen_;
  bool minimaOpen_;

  bool chainOpen_ = false;
  double chainEnd_ = 0.0;
  bool hasDirection_ = false;
  int direction_ = 0;
  Sample runStart_;
  bool runSure_ = true;
};

PointList ListOf(const std::vector<Found>& found, bool tooMany, PointKind kind) {
  PointList list;
  list.tooMany = tooMany;
  list.points.reserve(found.size());
  for (const Found& f : found) list.points.push_back(PointOfInterest{kind, f.x, f.y});
  std::sort(list.points.begin(), list.points.end(),
            [](const PointOfInterest& l, const PointOfInterest& r) { return l.x < r.x; });
  return list;
}

}  // namespace

F_mdl::FSlope PieceFunction::EncloseSlope(double x0, double x1) const {
  F_mdl::FSlope s{};
  static_cast<FEnclosure&>(s) = Enclose(x0, x1);
  s.dlo = -kInf;
  s.dhi = kInf;
  return s;
}

OwnPoints FindOwnPoints(const PieceFunction& f, const SearchWindow& window) {
  Walker walker(f, f, nullptr, window, true);
  walker.Run();
  OwnPoints own;
  own.zeros = ListOf(walker.zeros, walker.tooManyZeros, PointKind::kZero);
  own.maxima = ListOf(walker.maxima, walker.tooManyMaxima, PointKind::kMaximum);
  own.minima = ListOf(walker.minima, walker.tooManyMinima, PointKind::kMinimum);
  own.coarse = walker.coarse;
  return own;
}

Crossings FindCrossings(const PieceFunction& f, const PieceFunction& g,
                        const SearchWindow& window) {
  const Difference difference(f, g);
  Walker walker(difference, f, &difference, window, false);
  walker.Run();
  Crossings found;
  found.crossings = ListOf(walker.zeros, walker.tooManyZeros, PointKind::kCrossing);
  found.coarse = walker.coarse;
  return found;
}

}  // namespace points_of_interest

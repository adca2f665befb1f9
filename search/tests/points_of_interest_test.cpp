// The points of interest of closed forms, over enclosures made by hand: the
// exact range where the form has one, the natural interval extension where x
// repeats (wider, as an engine's enclosure is), and enclosures that know
// nothing at all, so that samples alone decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "search/PointsOfInterest.h"

namespace {

using F_mdl::FEnclosure;
using F_mdl::Surety;
using points_of_interest::Crossings;
using points_of_interest::FindCrossings;
using points_of_interest::FindOwnPoints;
using points_of_interest::OwnPoints;
using points_of_interest::PieceFunction;
using points_of_interest::PointList;
using points_of_interest::SearchWindow;

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The bracket a point is refined to, with a floor for points at 0.
constexpr double kRelative = 1e-10;
// The floor takes over only where the expected x is below 1e-8 in magnitude. At 0 a relative
// tolerance alone would be 0 and demand an exact hit, while near pi the tolerance is about 3e-10.
constexpr double kAbsoluteFloor = 1e-18;

// A range pushed out by a few ulps, as the library's functions round.
FEnclosure Sure(double lo, double hi) {
  // The pad is relative, so a bound of exactly 0 stays 0: the range of (x-1)^2 over a piece
  // holding 1 starts at 0 and not a little below it.
  const double pad = 4.0 * std::numeric_limits<double>::epsilon();
  return FEnclosure{lo - std::fabs(lo) * pad, hi + std::fabs(hi) * pad, Surety::Surely,
                    Surety::Surely};
}

// The natural interval extension's pieces.
struct Range {
  double lo;
  double hi;
};
// The extremes of a product lie at the corners, so four products are enough. The factors count as
// independent: [-1, 2] times itself gives [-2, 4], though no square is negative.
Range Times(Range a, Range b) {
  const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
  return Range{*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}
// The lowest difference pairs a's low end with b's high end, so [0, 1] minus itself is [-1, 1] and
// not 0.
Range Minus(Range a, Range b) { return Range{a.lo - b.hi, a.hi - b.lo}; }
// Unlike Times, this treats both factors as the same x: [-1, 2] gives [0, 4], because a piece that
// straddles 0 has its least square there and not at an end.
Range Square(Range a) {
  if (a.lo >= 0.0) return Range{a.lo * a.lo, a.hi * a.hi};
  if (a.hi <= 0.0) return Range{a.hi * a.hi, a.lo * a.lo};
  return Range{0.0, std::max(a.lo * a.lo, a.hi * a.hi)};
}

// Whether some t0 + k * period lies in [a, b].
bool Holds(double a, double b, double t0, double period) {
  // The left side is the first k at or after a, the right side the last k at or before b. With t0
  // = pi/2 and period 2 pi, [1, 2] gives 0 <= 0 and holds one; [2, 3] gives 1 <= 0 and holds none.
  return std::ceil((a - t0) / period) <= std::floor((b - t0) / period);
}

FEnclosure SinRange(double a, double b, double k) {
  double lo = std::min(std::sin(k * a), std::sin(k * b));
  double hi = std::max(std::sin(k * a), std::sin(k * b));
  // Holds needs its ends in ascending order, and a negative k would exchange them.
  const double ka = std::min(k * a, k * b);
  const double kb = std::max(k * a, k * b);
  // The values at the ends bound the sine unless a crest or trough lies between them. Over [1, 2]
  // the ends give 0.84 and 0.91, and the crest at pi/2 lifts the upper bound to 1.
  if (Holds(ka, kb, kPi / 2, 2 * kPi)) hi = 1.0;
  if (Holds(ka, kb, -kPi / 2, 2 * kPi)) lo = -1.0;
  return Sure(lo, hi);
}

// Both members must describe the same function: whatever value returns inside a piece has to lie
// in the range enclose gives for it, or the search would be fed contradictions.
struct Form {
  std::function<FEnclosure(double, double)> enclose;
  std::function<double(double)> value;
};

// Shows a Form to the search. It keeps its own copy, so a temporary Form may be passed, and it
// leaves EncloseSlope to the base class, so these tests supply no derivative of their own.
class FormFunction final : public PieceFunction {
 public:
  FormFunction(Form form, bool knowsNothing) : form_(std::move(form)), blind_(knowsNothing) {}
  FEnclosure Enclose(double x0, double x1) const override {
    // The widest possible range with neither surety given: nothing can be proved or ruled out from
    // it, and only Value still tells the search about the function.
    if (blind_) return FEnclosure{-kInf, kInf, Surety::Maybe, Surety::Maybe};
    return form_.enclose(x0, x1);
  }
  bool Value(double x, double& y) const override {
    const double v = form_.value(x);
    // An infinite or NaN result counts as no value and leaves y alone, as for 1/x^2 at 0. The
    // tangent does not end here at its poles: the double nearest pi/2 gives a finite value of
    // about 1.6e16.
    if (!std::isfinite(v)) return false;
    y = v;
    return true;
  }

 private:
  Form form_;
  bool blind_;
};

Form Sin(double k) {
  return Form{[k](double a, double b) { return SinRange(a, b, k); },
              [k](double x) { return std::sin(k * x); }};
}

Form CubicMinusX() {
  // x appears three times, so the range is wider than the true one. Over [0.5, 0.6] it is about
  // [-0.475, -0.284], while the function stays between -0.385 and -0.375.
  return Form{[](double a, double b) {
                const Range x{a, b};
                const Range r = Minus(Times(Times(x, x), x), x);
                return Sure(r.lo, r.hi);
              },
              [](double x) { return x * x * x - x; }};
}

Form SquareOfXMinus1() {
  // x appears once, so the range is exact but for the padding. The function touches 0 without
  // changing sign, so its zero cannot be found by a sign change.
  return Form{[](double a, double b) {
                const Range r = Square(Range{a - 1.0, b - 1.0});
                return Sure(r.lo, r.hi);
              },
              [](double x) { return (x - 1.0) * (x - 1.0); }};
}

Form Tan() {
  return Form{[](double a, double b) {
                // A piece that holds a pole has no finite bounds. Between poles the tangent rises
                // throughout, so its values at the two ends are the range.
                if (Holds(a, b, kPi / 2, kPi)) {
                  return FEnclosure{-kInf, kInf, Surety::Maybe, Surety::Maybe};
                }
                return Sure(std::tan(a), std::tan(b));
              },
              [](double x) { return std::tan(x); }};
}

Form XSquaredMinus3() {
  return Form{[](double a, double b) {
                const Range r = Square(Range{a, b});
                return Sure(r.lo - 3.0, r.hi - 3.0);
              },
              [](double x) { return x * x - 3.0; }};
}

Form TwoX() {
  return Form{[](double a, double b) { return Sure(2.0 * a, 2.0 * b); },
              [](double x) { return 2.0 * x; }};
}

// The start-up view on the designed plotting area, and views after a zoom.
constexpr SearchWindow kStartUp{-5.0, 5.0, -5.0, 5.0, 376};
// The fields are the x range, the y range and the number of columns, so a column here is 20/376,
// about 0.053 wide.
constexpr SearchWindow kZoomedOut{-10.0, 10.0, -10.0, 10.0, 376};

// Points are compared by index, so the expected abscissas must be listed in ascending order. A
// failed ASSERT leaves only this helper, and the caller still checks its other kinds.
void ExpectPoints(const PointList& found, const std::vector<double>& expected,
                  const std::function<double(double)>& value, const char* what) {
  ASSERT_FALSE(found.tooMany) << what;
  // The loop indexes the found points by the expected count, so a differing count has to stop it
  // here.
  ASSERT_EQ(found.points.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double x = found.points[i].x;
    EXPECT_NEAR(x, expected[i], std::max(kRelative * std::fabs(expected[i]), kAbsoluteFloor))
        << what << " " << i;
    // The y is compared with the function at the x that was found, not at the expected x, so the
    // small error allowed in x does not loosen this check.
    EXPECT_DOUBLE_EQ(found.points[i].y, value(x)) << what << " " << i;
  }
}

// The lists hold only points inside both the x and the y range of the window: the sine has zeros
// between -5 and 5, yet none is expected when the rows run from 2 to 12.
struct OwnCase {
  std::string name;
  Form form;
  SearchWindow window;
  std::vector<double> zeros;
  std::vector<double> maxima;
  std::vector<double> minima;
};

struct CaseName {
  // A template, so that one functor names the rows of all three case tables here. GoogleTest wants
  // these names unique within a suite and made of letters and digits.
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

std::vector<OwnCase> OwnCases() {
  // The derivative 3x^2 - 1 vanishes at x = -r and x = r, about 0.577 from 0, where the cubic is
  // about 0.385 and -0.385.
  const double r = 1.0 / std::sqrt(3.0);
  return {
      {"SinStartUp",
       Sin(1),
       kStartUp,
       {-kPi, 0.0, kPi},
       {-1.5 * kPi, kPi / 2},
       {-kPi / 2, 1.5 * kPi}},
      {"SinZoomedOnMaximum", Sin(1), {1.0, 2.5, 0.5, 1.5, 376}, {}, {kPi / 2}, {}},
      {"SinZoomedFarIn", Sin(1), {1.5703, 1.5713, 0.9999995, 1.0000005, 376}, {}, {kPi / 2}, {}},
      {"SinWideArea",
       Sin(1),
       {-8.0, 8.0, -5.0, 5.0, 1600},
       {-2 * kPi, -kPi, 0.0, kPi, 2 * kPi},
       {-1.5 * kPi, 0.5 * kPi, 2.5 * kPi},
       {-2.5 * kPi, -0.5 * kPi, 1.5 * kPi}},
      // Turns within a column of the window's edges, with no run beyond them.
      {"SinMaximumAtTheLeftEdge",
       Sin(1),
       {kPi / 2 - 0.005, kPi / 2 + 2.0, 0.0, 1.5, 376},
       {kPi},
       {kPi / 2},
       {}},
      {"SinMinimumAtTheRightEdge",
       Sin(1),
       {3.0, 1.5 * kPi + 0.003, -1.5, 0.5, 376},
       {kPi},
       {},
       {1.5 * kPi}},
      {"SinZoomedOut",
       Sin(1),
       kZoomedOut,
       {-3 * kPi, -2 * kPi, -kPi, 0.0, kPi, 2 * kPi, 3 * kPi},
       {-1.5 * kPi, 0.5 * kPi, 2.5 * kPi},
       {-2.5 * kPi, -0.5 * kPi, 1.5 * kPi}},
      {"CubicStartUp", CubicMinusX(), kStartUp, {-1.0, 0.0, 1.0}, {-r}, {r}},
      {"CubicZoomedOnMinimum", CubicMinusX(), {0.4, 0.8, -0.6, -0.2, 376}, {}, {}, {r}},
      {"TouchingZeroStartUp", SquareOfXMinus1(), kStartUp, {1.0}, {}, {1.0}},
      {"TouchingZeroZoomedIn", SquareOfXMinus1(), {0.9, 1.15, -0.1, 0.15, 376}, {1.0}, {}, {1.0}},
      {"TanStartUpHasNoPointAtItsPoles", Tan(), kStartUp, {-kPi, 0.0, kPi}, {}, {}},
      {"TanZoomedOnAPole", Tan(), {1.3, 1.8, -5.0, 5.0, 376}, {}, {}, {}},
      {"SinOutsideTheRowsHasNone", Sin(1), {-5.0, 5.0, 2.0, 12.0, 376}, {}, {}, {}},
  };
}

// Two tests share this fixture, so each row runs twice, once with its enclosures and once blind. A
// new row must hold both ways.
class OwnPointsFound : public testing::TestWithParam<OwnCase> {};

TEST_P(OwnPointsFound, OverEnclosures) {
  const OwnCase& c = GetParam();
  const FormFunction f(c.form, false);
  const OwnPoints found = FindOwnPoints(f, c.window);
  ExpectPoints(found.zeros, c.zeros, c.form.value, "zeros");
  ExpectPoints(found.maxima, c.maxima, c.form.value, "maxima");
  ExpectPoints(found.minima, c.minima, c.form.value, "minima");
  EXPECT_FALSE(found.coarse);
}

// Enclosures that prove nothing leave every piece to the samples: the same
// points, and none at a pole, which the samples straddle.
TEST_P(OwnPointsFound, BySamplesAlone) {
  const OwnCase& c = GetParam();
  const FormFunction f(c.form, true);
  const OwnPoints found = FindOwnPoints(f, c.window);
  ExpectPoints(found.zeros, c.zeros, c.form.value, "zeros");
  ExpectPoints(found.maxima, c.maxima, c.form.value, "maxima");
  ExpectPoints(found.minima, c.minima, c.form.value, "minima");
}

INSTANTIATE_TEST_SUITE_P(Forms, OwnPointsFound, testing::ValuesIn(OwnCases()), CaseName());

struct CrossingCase {
  std::string name;
  SearchWindow window;
  std::vector<double> crossings;
};

class CrossingsFound : public testing::TestWithParam<CrossingCase> {};

// x^2 - 3 meets 2x at -1 (y -2) and at 3 (y 6, above the start-up view).
TEST_P(CrossingsFound, OfTheParabolaWithTheLine) {
  const CrossingCase& c = GetParam();
  // Kept under a name because its value function is needed again below to check the y of each
  // crossing.
  const Form parabola = XSquaredMinus3();
  const FormFunction f(parabola, false);
  const FormFunction g(TwoX(), false);
  const Crossings found = FindCrossings(f, g, c.window);
  // The y must match the first function at the found x. Near 3 the parabola climbs at slope 6 and
  // the line at 2, so a slightly misplaced x would give two different heights.
  ExpectPoints(found.crossings, c.crossings, parabola.value, "crossings");
  for (const auto& point : found.crossings.points) {
    EXPECT_EQ(point.kind, points_of_interest::PointKind::kCrossing);
  }
}

// The last view spans x from 0 to 2.5, between the two crossings, so neither may be reported.
INSTANTIATE_TEST_SUITE_P(
    Views, CrossingsFound,
    testing::Values(CrossingCase{"StartUpShowsOne", kStartUp, {-1.0}},
                    CrossingCase{"ZoomedOutShowsBoth", kZoomedOut, {-1.0, 3.0}},
                    CrossingCase{"ZoomedInShowsNone", {0.0, 2.5, -5.0, 0.0, 376}, {}}),
    CaseName());

// The limit of one kind: 100 zeros are shown, 101 are not, and the other
// kinds are not affected.
struct LimitCase {
  std::string name;
  SearchWindow window;
  bool tooManyZeros;
  // The number of points listed, which is 0 for a kind over the limit, since none of its points
  // are given then.
  std::size_t zeros;
};

class KindLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(KindLimit, HidesTheKindBeyondIt) {
  const LimitCase& c = GetParam();
  const FormFunction f(Sin(1), false);
  const OwnPoints found = FindOwnPoints(f, c.window);
  EXPECT_EQ(found.zeros.tooMany, c.tooManyZeros);
  EXPECT_EQ(found.zeros.points.size(), c.zeros);
  EXPECT_FALSE(found.maxima.tooMany);
  // The maxima lie at pi/2 + 2 pi k, and k from 0 to 49 falls inside both windows, so this kind
  // stays under the limit while the zeros pass it.
  EXPECT_EQ(found.maxima.points.size(), 50u);
}

// The windows differ only in their left end. From 0.5 the zeros are pi to 100 pi, which makes 100;
// from -0.5 the zero at 0 joins them as the 101st.
INSTANTIATE_TEST_SUITE_P(
    Sin, KindLimit,
    testing::Values(
        LimitCase{"HundredZerosShown", {0.5, 100 * kPi + 0.5, -2.0, 2.0, 1600}, false, 100},
        LimitCase{"HundredAndOneHidden", {-0.5, 100 * kPi + 0.5, -2.0, 2.0, 1600}, true, 0}),
    CaseName());

// Zeros of sin(50x) are pi/50, about 0.063, apart, so this view holds over 600 of them and about
// 318 turns of each kind. A column is about 0.106 wide and can hold more than one zero.
TEST(KindLimit, ManyOscillationsHideEveryKind) {
  const FormFunction f(Sin(50), false);
  const OwnPoints found = FindOwnPoints(f, SearchWindow{-20.0, 20.0, -20.0, 20.0, 376});
  EXPECT_TRUE(found.zeros.tooMany);
  EXPECT_TRUE(found.maxima.tooMany);
  EXPECT_TRUE(found.minima.tooMany);
  EXPECT_TRUE(found.zeros.points.empty());
  EXPECT_TRUE(found.maxima.points.empty());
}

// A jump across the axis is no zero, and a gap of the domain holds no point.
TEST(Discontinuities, GiveNoPoints) {
  const Form jump{[](double a, double b) {
                    // The function is 1 at 0 itself, so a piece ending at 0 already holds both
                    // values and one starting there does not. Across the jump the sureties differ:
                    // every x has a value, but the function is not continuous.
                    if (a < 0.0 && b >= 0.0) {
                      return FEnclosure{-1.0, 1.0, Surety::Surely, Surety::Maybe};
                    }
                    return b < 0.0 ? Sure(-1.0, -1.0) : Sure(1.0, 1.0);
                  },
                  [](double x) { return x < 0.0 ? -1.0 : 1.0; }};
  const FormFunction f(jump, false);
  const OwnPoints found = FindOwnPoints(f, kStartUp);
  EXPECT_TRUE(found.zeros.points.empty());
  EXPECT_TRUE(found.maxima.points.empty());
  EXPECT_TRUE(found.minima.points.empty());

  // 1/x^2 rises to its pole from both sides: no maximum there.
  const Form pole{[](double a, double b) {
                    // Pieces that merely touch 0 belong here too, since the division below would
                    // otherwise meet a bound of 0.
                    if (a <= 0.0 && b >= 0.0) {
                      return FEnclosure{0.0, kInf, Surety::Maybe, Surety::Maybe};
                    }
                    const Range r = Square(Range{a, b});
                    // The reciprocal exchanges the bounds: over [1, 2] the square is [1, 4] and
                    // the result [0.25, 1].
                    return Sure(1.0 / r.hi, 1.0 / r.lo);
                  },
                  [](double x) { return 1.0 / (x * x); }};
  for (const bool blind : {false, true}) {
    const FormFunction p(pole, blind);
    // The window is off centre so that the pole falls inside a column, about 199.3 columns from
    // the left. In the start-up view it would lie exactly on the edge after column 188.
    const OwnPoints atPole = FindOwnPoints(p, SearchWindow{-5.3, 4.7, -5.0, 5.0, 376});
    EXPECT_TRUE(atPole.maxima.points.empty()) << blind;
    EXPECT_TRUE(atPole.minima.points.empty()) << blind;
  }
}

}  // namespace

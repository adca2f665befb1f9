// The integral over an interval, driven through translated formulas:
// closed forms, integrable singularities, the two failures, and the answers
// of hand-made enclosures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "search/IntegrateF.h"

namespace {

using Functions_Mdl::IntegralResult;
using Functions_Mdl::IntegralStatus;
using Functions_Mdl::IntegrateF;
using Functions_Mdl::IntegrateFEnclosed;

constexpr double kPi = std::numbers::pi;
constexpr double kE = std::numbers::e;

// Loads the formula into slot 0, resetting the slots first so that nothing carries over from an
// earlier test. The assertion returns from this helper only: a formula that does not translate
// marks the test as failed, but the caller still runs on.
void Translate(const char* formula) {
  F_mdl::InitF(0);
  F_mdl::SetF(0, formula);
  ASSERT_FALSE(F_mdl::GetFErr(0)) << formula << ": " << F_mdl::GetFErrText(0);
}

// The promised accuracy: relative 1e-10, absolute 1e-12 near zero.
double Tolerance(double exact, double relative) {
  // The absolute floor takes over once the exact value is small: at a relative 1e-10 that is below
  // 0.01 in magnitude, so an exact 0 still allows 1e-12 while an exact 9 allows 9e-10.
  return std::max(relative * std::fabs(exact), 1e-12);
}

// Turns a status into a word, so that a failed check prints "Diverges" rather than a bare number.
// The results are string literals and stay valid for the whole run.
const char* StatusName(IntegralStatus status) {
  switch (status) {
    case IntegralStatus::Ok:
      return "Ok";
    case IntegralStatus::NoValue:
      return "NoValue";
    case IntegralStatus::Diverges:
      return "Diverges";
  }
  // Reached only by a value outside the three enumerators; it matches none of their names, so a
  // comparison by name fails.
  return "?";
}

// Serves both case tables below, since it needs nothing of a row but its name field. GoogleTest
// wants these names unique within a table and made of letters and digits.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// ---------------------------------------------------------------------------
// Closed forms: the signed integral and the area.

struct ClosedForm {
  const char* name;
  const char* formula;
  // The ends may come in either order or coincide.
  double a, b;
  // Signed by the function, not by the direction of travel: x^2 from 3 to 0 is expected to give 9,
  // not -9.
  double integral;
  // The integral of the absolute value. For x over -1..3 the parts are -0.5 and 4.5, so the
  // integral is 4 and the area 5.
  double area;
  double relative;  // 1e-10 for smooth integrands, looser for singular ones
};

class IntegralOfClosedForm : public testing::TestWithParam<ClosedForm> {};

TEST_P(IntegralOfClosedForm, MatchesTheAntiderivative) {
  const ClosedForm& c = GetParam();
  Translate(c.formula);
  const IntegralResult r = IntegrateF(0, c.a, c.b);
  // Stops here on any other status, because the numbers are compared only for a successful result.
  ASSERT_EQ(r.status, IntegralStatus::Ok) << StatusName(r.status);
  // Integral and area each get a tolerance from their own exact value: over full turns of the sine
  // the integral 0 allows 1e-12, the area 4 allows 4e-10.
  EXPECT_NEAR(r.integral, c.integral, Tolerance(c.integral, c.relative));
  EXPECT_NEAR(r.area, c.area, Tolerance(c.area, c.relative));
}

// Sqr is the square root here: 1/Sqr(x) over 0..1 is expected to give 2. The cubic is odd, so its
// integral vanishes, while each half adds 0.25 up to its root at 1 and 2.25 beyond, making the
// area 5. A singularity inside splits the exact value in two: 1/Sqr(Abs(x-0.3)) over -1..2 reaches
// 1.3 to the left and 1.7 to the right, each side giving twice the root of its length.
INSTANTIATE_TEST_SUITE_P(
    Integral, IntegralOfClosedForm,
    testing::Values(ClosedForm{"Constant", "3", -1, 2, 9, 9, 1e-10},
                    ClosedForm{"Line", "2*x+1", 0, 3, 12, 12, 1e-10},
                    ClosedForm{"LineCrossingTheAxis", "x", -1, 3, 4, 5, 1e-10},
                    ClosedForm{"Cubic", "x^3-x", -2, 2, 0, 5, 1e-10},
                    ClosedForm{"Quintic", "x^5+x", 0, 2, 64.0 / 6 + 2, 64.0 / 6 + 2, 1e-10},
                    ClosedForm{"SinFullTurns", "Sin(x)", 0, 2 * kPi, 0, 4, 1e-10},
                    ClosedForm{"SinToSixPointTwoEight", "Sin(x)", 0, 6.28, 1 - std::cos(6.28),
                               4 - (1 - std::cos(6.28)), 1e-10},
                    ClosedForm{"Exp", "Exp(x)", -1, 2, std::exp(2.0) - std::exp(-1.0),
                               std::exp(2.0) - std::exp(-1.0), 1e-10},
                    ClosedForm{"LnSmooth", "Ln(x)", 1, kE, 1, 1, 1e-10},
                    ClosedForm{"EndsGivenBackwards", "x^2", 3, 0, 9, 9, 1e-10},
                    ClosedForm{"ZeroWidth", "x^2", 1.5, 1.5, 0, 0, 1e-10},
                    ClosedForm{"InverseSquareRootAtTheEnd", "1/Sqr(x)", 0, 1, 2, 2, 1e-6},
                    ClosedForm{"LnAtTheEnd", "Ln(x)", 0, 1, -1, 1, 1e-6},
                    ClosedForm{"InverseSquareRootInside", "1/Sqr(Abs(x))", -1, 1, 4, 4, 1e-6},
                    // Poles that neither the scan nor the first nodes meet exactly.
                    ClosedForm{"InverseSquareRootOffCentre", "1/Sqr(Abs(x-0.3))", -1, 2,
                               2 * std::sqrt(1.3) + 2 * std::sqrt(1.7),
                               2 * std::sqrt(1.3) + 2 * std::sqrt(1.7), 1e-6},
                    ClosedForm{"InverseSquareRootBetweenSamples", "1/Sqr(Abs(x-0.5))", 0, 2,
                               2 * std::sqrt(0.5) + 2 * std::sqrt(1.5),
                               2 * std::sqrt(0.5) + 2 * std::sqrt(1.5), 1e-6},
                    ClosedForm{"InverseCubeRootOffCentre", "1/Abs(x-0.7)^(1/3)", 0, 1,
                               1.5 * (std::cbrt(0.7 * 0.7) + std::cbrt(0.3 * 0.3)),
                               1.5 * (std::cbrt(0.7 * 0.7) + std::cbrt(0.3 * 0.3)), 1e-6}),
    CaseName());

// The area of many turns of the cosine needs every sign change found.
TEST(IntegralArea, CosineSplitAtEveryRoot) {
  Translate("Cos(x)");
  const IntegralResult cosine = IntegrateF(0, 0, 50);
  ASSERT_EQ(cosine.status, IntegralStatus::Ok);
  // |cos| integrates to 2 over every half turn; 50 = 15.9 half turns.
  const double turns = std::floor(50 / kPi - 0.5);  // whole half turns after pi/2
  // What is left after the last root of the cosine: 50/pi - 0.5 is about 15.4, so 15 whole half
  // turns end at 15.5 pi, about 48.69, and the tail is about 1.31.
  const double tail = 50 - (kPi / 2 + turns * kPi);
  // The leading 1 is the quarter turn from 0 to pi/2. Past a root the absolute cosine rises like a
  // sine from 0, hence 1 - cos(tail); the sum is about 31.74.
  const double area = 1 + 2 * turns + (1 - std::cos(tail));
  EXPECT_NEAR(cosine.area, area, Tolerance(area, 1e-10));
  EXPECT_NEAR(cosine.integral, std::sin(50.0), Tolerance(std::sin(50.0), 1e-10));
}

// ---------------------------------------------------------------------------
// The two failures.

struct FailureCase {
  const char* name;
  const char* formula;
  double a, b;
  IntegralStatus status;
};

class IntegralFails : public testing::TestWithParam<FailureCase> {};

TEST_P(IntegralFails, WithTheRightStatus) {
  const FailureCase& c = GetParam();
  Translate(c.formula);
  // Compares the text of the names, so a mismatch shows both statuses as words.
  EXPECT_STREQ(StatusName(IntegrateF(0, c.a, c.b).status), StatusName(c.status));
}

// What separates these from the closed forms is often only the exponent: 1/Abs(x-0.7) diverges
// where its cube root converges. The two sides of 1/x over -1..1 must not cancel to 0, although
// the function is odd. The narrow dip lacks a value only for x within 0.001 of 0, a thousandth of
// the interval.
INSTANTIATE_TEST_SUITE_P(
    Integral, IntegralFails,
    testing::Values(
        FailureCase{"SqrtOverNegatives", "Sqr(x)", -1, 1, IntegralStatus::NoValue},
        FailureCase{"SqrtJustBelowZero", "Sqr(x)", -1e-12, 1, IntegralStatus::NoValue},
        FailureCase{"LnNowhere", "Ln(x)", -2, -1, IntegralStatus::NoValue},
        FailureCase{"InfiniteEnd", "x", 0, std::numeric_limits<double>::infinity(),
                    IntegralStatus::NoValue},
        FailureCase{"NaNEnd", "x", std::numeric_limits<double>::quiet_NaN(), 1,
                    IntegralStatus::NoValue},
        FailureCase{"InverseThroughZero", "1/x", -1, 1, IntegralStatus::Diverges},
        FailureCase{"InverseAtTheEnd", "1/x", 0, 1, IntegralStatus::Diverges},
        FailureCase{"InverseSquareThroughZero", "1/x^2", -1, 1, IntegralStatus::Diverges},
        FailureCase{"InverseSquareOffCentre", "1/(x-0.3)^2", -1, 2, IntegralStatus::Diverges},
        FailureCase{"InverseOffCentre", "1/(x-0.3)", -1, 2, IntegralStatus::Diverges},
        FailureCase{"InverseAbsOffCentre", "1/Abs(x-0.7)", 0, 1, IntegralStatus::Diverges},
        FailureCase{"TangentOverItsPole", "Tg(x)", 1, 2, IntegralStatus::Diverges},
        // Exp(1/x) overflows the double range for x below 1/709.8: the
        // formula fails there because it grows without bound.
        FailureCase{"ExpOfInverseOverflowing", "Exp(1/x)", -1, 1, IntegralStatus::Diverges},
        // Without value below 0, and unbounded (but not past the double
        // range) at the edge: the missing part is what counts.
        FailureCase{"LnBesideNegatives", "Ln(x)", -1, 1, IntegralStatus::NoValue},
        FailureCase{"InverseSqrtBesideNegatives", "1/Sqr(x)", -1, 1, IntegralStatus::NoValue},
        FailureCase{"SqrtOfANarrowDip", "Sqr(Abs(x)-0.001)", -1, 1, IntegralStatus::NoValue},
        // Bounded, but wavering ever faster towards 0: no honest value
        // without an enclosure, and no divergence either.
        FailureCase{"SinOfInverseDefeatsTheQuadrature", "Sin(1/x)", 0, 1, IntegralStatus::NoValue}),
    CaseName());

TEST(IntegralSlot, ASlotWithAnErrorOrOutsideTheTableHasNoValue) {
  F_mdl::InitF(0);
  // Set directly rather than through Translate, which would fail the test on the unbalanced
  // brackets.
  F_mdl::SetF(0, "((x");
  ASSERT_TRUE(F_mdl::GetFErr(0));
  EXPECT_EQ(IntegrateF(0, 0, 1).status, IntegralStatus::NoValue);
  EXPECT_EQ(IntegrateF(5, 0, 1).status, IntegralStatus::NoValue);
  EXPECT_EQ(IntegrateF(-1, 0, 1).status, IntegralStatus::NoValue);
}

TEST(IntegralSign, AVanishingIntegralIsNeverNegativeZero) {
  Translate("-Sin(x)");
  const IntegralResult r = IntegrateF(0, -1, 1);
  ASSERT_EQ(r.status, IntegralStatus::Ok);
  EXPECT_NEAR(r.integral, 0.0, 1e-12);
  Translate("0*x");
  const IntegralResult zero = IntegrateF(0, 0, 1);
  ASSERT_EQ(zero.status, IntegralStatus::Ok);
  // An equality check would not do, since -0.0 compares equal to 0.0; only the sign bit tells them
  // apart.
  EXPECT_FALSE(std::signbit(zero.integral));
  EXPECT_EQ(zero.area, 0.0);
}

// ---------------------------------------------------------------------------
// Hand-made enclosures decide where the quadrature alone cannot.

F_mdl::FEnclosure Enclosure(double lo, double hi, F_mdl::Surety defined, F_mdl::Surety continuous) {
  return F_mdl::FEnclosure{lo, hi, defined, continuous};
}

TEST(IntegralEnclosed, SurelyUndefinedIsNoValueWithoutAnyQuadrature) {
  Translate("x");
  int asked = 0;
  // The formula x has a value everywhere, so NoValue can come only from the enclosure. The counter
  // shows that one answer for the whole interval settles it, with no halving.
  const IntegralResult r = IntegrateFEnclosed(0, 0, 1, [&](double, double) {
    ++asked;
    return Enclosure(1, 0, F_mdl::Surety::SurelyNot, F_mdl::Surety::Maybe);
  });
  EXPECT_EQ(r.status, IntegralStatus::NoValue);
  EXPECT_EQ(asked, 1);
}

TEST(IntegralEnclosed, ASurelyBoundedIntegrandNeverDiverges) {
  // Sin(1/x) wavers ever faster towards 0: the quadrature's estimate stays
  // poor, but the function is bounded by 1, so its integral exists.
  Translate("Sin(1/x)");
  const IntegralResult bounded = IntegrateFEnclosed(0, 0, 1, [](double x0, double /*x1*/) {
    // The bounds hold on every piece, but a piece that starts at 0 contains the one point without
    // a value, so there the function is only maybe defined.
    return Enclosure(-1, 1, x0 > 0 ? F_mdl::Surety::Surely : F_mdl::Surety::Maybe,
                     F_mdl::Surety::Maybe);
  });
  ASSERT_EQ(bounded.status, IntegralStatus::Ok) << StatusName(bounded.status);
  // The integral of sin(1/x) over 0..1 is 0.504067061906928...
  EXPECT_NEAR(bounded.integral, 0.504067061906928, 1e-3);
}

// Infinite bounds with both answers Maybe rule nothing out, so all three outcomes, a value,
// divergence and a missing value, must come from the formula's own values.
TEST(IntegralEnclosed, MaybeEnclosuresLeaveTheQuadratureToDecide) {
  const auto unknown = [](double, double) {
    const double inf = std::numeric_limits<double>::infinity();
    return Enclosure(-inf, inf, F_mdl::Surety::Maybe, F_mdl::Surety::Maybe);
  };
  Translate("1/Sqr(x)");
  const IntegralResult singular = IntegrateFEnclosed(0, 0, 1, unknown);
  ASSERT_EQ(singular.status, IntegralStatus::Ok);
  EXPECT_NEAR(singular.integral, 2, 1e-6);
  Translate("1/x");
  EXPECT_EQ(IntegrateFEnclosed(0, -1, 1, unknown).status, IntegralStatus::Diverges);
  Translate("Sqr(x)");
  EXPECT_EQ(IntegrateFEnclosed(0, -1, 1, unknown).status, IntegralStatus::NoValue);
}

}  // namespace

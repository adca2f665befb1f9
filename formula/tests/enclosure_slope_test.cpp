// Enclosures of the derivative against closed forms: the true range of f'
// must lie inside [dlo, dhi], and [dlo, dhi] inside a bound no wider than
// forward mode gives; where a rule has nothing to say the range is unknown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"

namespace F_mdl {
namespace {

// Both ends infinite, dlo == -kInf with dhi == kInf, is how EncloseDF reports a derivative it
// knows nothing about.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Marks a table row whose range of f' must come back unknown. It is recognised by std::isnan,
// since NaN compares unequal even to itself.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
// Slack on the outer bound for the widening of the bounds.
constexpr double kSlack = 1e-12;

struct SlopeCase {
  const char* name;
  const char* formula;
  double x0, x1;
  // [holdLo, holdHi] (the true range of f') must lie inside [dlo, dhi], and
  // [dlo, dhi] inside [withinLo, withinHi]; NaN holdLo: the range is unknown.
  double holdLo, holdHi;
  // This bound may be wider than the true range, because interval arithmetic loses the link
  // between repeated x: x/(x+1) on [0, 1] has slopes in [0.25, 1], but the row allows [-1, 2]. In
  // rows with kUnknown these two fields are never read, so their zeros mean nothing.
  double withinLo, withinHi;
};

// The rows are not given names at instantiation, so gtest numbers them; this printer is what puts
// the row's name into a failure message.
void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

class ClosedFormSlopes : public ::testing::TestWithParam<SlopeCase> {
 protected:
  void SetUp() override { InitF(0); }
};

// Checks a sandwich: the true range of f' inside [dlo, dhi], and that inside the outer bound. The
// first half catches an enclosure that is wrong, the second one that is correct but uselessly
// wide.
TEST_P(ClosedFormSlopes, EnclosureHoldsTheDerivative) {
  const SlopeCase& c = GetParam();
  SetF(0, c.formula);
  ASSERT_FALSE(GetFErr(0)) << c.formula;
  const FSlope s = EncloseDF(0, c.x0, c.x1);
  // Unknown rows end here. Both ends must be infinite; a half-open range would fail.
  if (std::isnan(c.holdLo)) {
    EXPECT_EQ(s.dlo, -kInf);
    EXPECT_EQ(s.dhi, kInf);
    return;
  }
  // No slack on this side: an enclosure that misses the true range by one ulp is wrong, so the
  // widening must also cover the rounding of the table's closed forms.
  EXPECT_LE(s.dlo, c.holdLo);
  EXPECT_GE(s.dhi, c.holdHi);
  // The slack grows with the bound: at withinLo = -1 it is 2e-12, at 0 it is 1e-12.
  EXPECT_GE(s.dlo, c.withinLo - kSlack * (1.0 + std::fabs(c.withinLo)));
  EXPECT_LE(s.dhi, c.withinHi + kSlack * (1.0 + std::fabs(c.withinHi)));
}

const double kE = std::exp(1.0);
// The derivative of lg is 1 / (x ln 10), so over [1, 10] the Lg row expects slopes from 0.1 /
// kLn10 to 1 / kLn10.
const double kLn10 = std::log(10.0);

// Where both ranges agree the result must be exact up to the slack. For x^3-x over [-1, 1] the
// slope 3x^2-1 must give [-1, 2], so the square may not be taken as [-1, 1] * [-1, 1]. Chain is
// looser: 2 sin(x) cos(x) peaks at 1, but its factors bounded separately reach 2 sin(1).
// SqrFromZero is unknown since the slope grows without limit at 0, while 2.5 x^1.5 stays finite
// there. arcsin(x) has no slope rule, yet arcsin(0.5)+x must give 1, because a constant operand
// adds no slope.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosedFormSlopes,
    ::testing::Values(
        SlopeCase{"CubicMinusX", "x^3-x", 0.0, 1.0, -1.0, 2.0, -1.0, 2.0},
        SlopeCase{"CubicMinusXAcrossZero", "x^3-x", -1.0, 1.0, -1.0, 2.0, -1.0, 2.0},
        SlopeCase{"Constant", "5", 0.0, 1.0, 0.0, 0.0, 0.0, 0.0},
        SlopeCase{"Line", "3*x-2", -4.0, 7.0, 3.0, 3.0, 3.0, 3.0},
        SlopeCase{"Sin", "sin(x)", 0.0, 1.0, std::cos(1.0), 1.0, std::cos(1.0), 1.0},
        SlopeCase{"SinOverTurn", "sin(x)", 1.0, 2.0, std::cos(2.0), std::cos(1.0), std::cos(2.0),
                  std::cos(1.0)},
        SlopeCase{"Cos", "cos(x)", 0.0, 1.0, -std::sin(1.0), 0.0, -std::sin(1.0), 0.0},
        SlopeCase{"Tg", "tg(x)", 0.0, 1.0, 1.0, 1.0 / (std::cos(1.0) * std::cos(1.0)), 1.0,
                  1.0 / (std::cos(1.0) * std::cos(1.0))},
        SlopeCase{"TgAcrossPole", "tg(x)", 1.5, 1.6, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"Exp", "exp(x)", 0.0, 1.0, 1.0, kE, 1.0, kE},
        SlopeCase{"Ln", "ln(x)", 1.0, 2.0, 0.5, 1.0, 0.5, 1.0},
        SlopeCase{"LnAcrossZero", "ln(x)", -1.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"Lg", "lg(x)", 1.0, 10.0, 0.1 / kLn10, 1.0 / kLn10, 0.1 / kLn10, 1.0 / kLn10},
        SlopeCase{"Sqr", "sqr(x)", 1.0, 4.0, 0.25, 0.5, 0.25, 0.5},
        SlopeCase{"SqrFromZero", "sqr(x)", 0.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"AbsAcrossZero", "abs(x)", -1.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"AbsNegative", "abs(x)", -2.0, -1.0, -1.0, -1.0, -1.0, -1.0},
        SlopeCase{"ArcTg", "arctg(x)", 0.0, 1.0, 0.5, 1.0, 0.5, 1.0},
        SlopeCase{"hSin", "hsin(x)", 0.0, 1.0, 1.0, std::cosh(1.0), 1.0, std::cosh(1.0)},
        SlopeCase{"hCos", "hcos(x)", 0.0, 1.0, 0.0, std::sinh(1.0), 0.0, std::sinh(1.0)},
        SlopeCase{"hTg", "htg(x)", 0.0, 1.0, 1.0 - std::tanh(1.0) * std::tanh(1.0), 1.0,
                  1.0 - std::tanh(1.0) * std::tanh(1.0), 1.0},
        SlopeCase{"Reciprocal", "1/x", 1.0, 2.0, -1.0, -0.25, -1.0, -0.25},
        SlopeCase{"ReciprocalAcrossPole", "1/x", -1.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"Quotient", "x/(x+1)", 0.0, 1.0, 0.25, 1.0, -1.0, 2.0},
        SlopeCase{"Product", "x*x", 1.0, 2.0, 2.0, 4.0, 2.0, 4.0},
        SlopeCase{"RootAsPower", "x^0.5", 1.0, 4.0, 0.25, 0.5, 0.25, 0.5},
        SlopeCase{"RootAsPowerFromZero", "x^0.5", 0.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"PowerFromZero", "x^2.5", 0.0, 1.0, 0.0, 2.5, 0.0, 2.5},
        SlopeCase{"OddPowerOfNegative", "x^3", -2.0, -1.0, 3.0, 12.0, 3.0, 12.0},
        SlopeCase{"NegativePower", "x^(-2)", 1.0, 2.0, -2.0, -0.25, -2.0, -0.25},
        SlopeCase{"NegativePowerAcrossZero", "x^(-2)", -1.0, 1.0, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"ConstantBase", "2^x", 0.0, 1.0, std::log(2.0), 2.0 * std::log(2.0),
                  std::log(2.0), 2.0 * std::log(2.0)},
        // x^x (ln x + 1); forward mode takes [1, 4] * ([0, ln 2] + [1, 2] / [1, 2])
        SlopeCase{"SelfPower", "x^x", 1.0, 2.0, 1.0, 4.0 * (1.0 + std::log(2.0)), 0.5,
                  4.0 * (2.0 + std::log(2.0))},
        SlopeCase{"Chain", "sin(x)^2", 0.0, 1.0, 0.0, 1.0, 0.0, 2.0 * std::sin(1.0)},
        SlopeCase{"NoRule", "arcsin(x)", 0.0, 0.5, kUnknown, kUnknown, 0.0, 0.0},
        SlopeCase{"NoRuleConstant", "arcsin(0.5)+x", 0.0, 0.5, 1.0, 1.0, 1.0, 1.0},
        SlopeCase{"AtAPoint", "x^3-x", 2.0, 2.0, 11.0, 11.0, 11.0, 11.0}));

// The value part is EncloseF's own.
TEST(EncloseDF, ValuesAreEncloseF) {
  InitF(0);
  for (const char* text : {"x^3-x", "sin(x)/x", "ln(x-1)", "tg(x)^2+abs(x)", "1/(x-0.5)"}) {
    SetF(0, text);
    for (const double x0 : {-3.0, -0.5, 0.0, 0.5, 1.5}) {
      // Width 0 asks for a single point and 1e-9 for a narrow interval; 4.0 from -3 gives [-3, 1],
      // which spans the zero of sin(x)/x's denominator and the pole of 1/(x-0.5).
      for (const double w : {0.0, 1e-9, 0.3, 4.0}) {
        const FEnclosure e = EncloseF(0, x0, x0 + w);
        const FSlope s = EncloseDF(0, x0, x0 + w);
        EXPECT_EQ(e.defined, s.defined) << text << " at " << x0;
        EXPECT_EQ(e.continuous, s.continuous) << text << " at " << x0;
        // When nothing is defined the bounds carry no meaning and may differ. Otherwise they must
        // be equal without tolerance.
        if (e.defined != Surety::SurelyNot) {
          EXPECT_EQ(e.lo, s.lo) << text << " at " << x0;
          EXPECT_EQ(e.hi, s.hi) << text << " at " << x0;
        }
      }
    }
  }
}

// An infinite end leaves the slope unknown even for x^2, and a slot that was never set is surely
// undefined; for the latter the slope range is left open.
TEST(EncloseDF, NothingToEncloseIsUnknown) {
  InitF(0);
  SetF(0, "x^2");
  const FSlope infinite = EncloseDF(0, 0.0, kInf);
  EXPECT_EQ(infinite.dlo, -kInf);
  EXPECT_EQ(infinite.dhi, kInf);
  const FSlope missing = EncloseDF(12345, 0.0, 1.0);
  EXPECT_EQ(missing.defined, Surety::SurelyNot);
}

}  // namespace
}  // namespace F_mdl

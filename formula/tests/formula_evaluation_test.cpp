// Formulas from text to value: forms that must evaluate alike, the worked
// examples, the power rule and the function domains as a user types them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using namespace evaluator_testing;

// Slot 0 holds the formula after this; ASSERT on it in the caller.
void Translate(std::int32_t slot, const char* text) {
  SetF(slot, text);
  ASSERT_FALSE(GetFErr(slot)) << "\"" << text << "\": " << GetFErrText(slot);
}

const std::vector<double>& SamplePoints() {
  static const std::vector<double> points = [] {
    std::vector<double> xs = {0.0, -0.0,   1.0,     -1.0,  0.5,    -0.5,   2.0,    -2.0,
                              3.0, 1e-300, -1e-300, 1e150, -1e150, 709.78, -709.79};
    for (int i = 0; i <= 200; ++i) xs.push_back(-5.0 + 0.05 * i + 1e-7 * i);
    return xs;
  }();
  return points;
}

struct PairCase {
  const char* name;
  const char* text;
  const char* same;
};

class EvaluateAlikeTest : public ::testing::TestWithParam<PairCase> {
 protected:
  void SetUp() override { InitF(1); }
};

// The precedence brackets make the short form and the bracketed form the
// same computation, failures and signs of zero included.
TEST_P(EvaluateAlikeTest, AtEverySamplePoint) {
  const PairCase& c = GetParam();
  Translate(0, c.text);
  Translate(1, c.same);
  for (const double x : SamplePoints()) {
    const Outcome a = CalcChecked(0, x);
    const Outcome b = CalcChecked(1, x);
    ASSERT_TRUE(SameOutcome(a, b)) << "at x = " << Text(x) << ": \"" << c.text << "\" gives "
                                   << Text(a) << ", \"" << c.same << "\" " << Text(b);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Precedence, EvaluateAlikeTest,
    ::testing::Values(PairCase{"LeadingMinusOfPower", "-x^2", "-(x^2)"},
                      PairCase{"ProductWithPower", "2*x^2", "2*(x^2)"},
                      PairCase{"PowersChainFromTheLeft", "x^2^3", "(x^2)^3"},
                      PairCase{"ProductsChainFromTheLeft", "2/x*3", "(2/x)*3"},
                      PairCase{"PowerOfBracketInQuotient", "1/(x+1)^2", "1/((x+1)^2)"},
                      PairCase{"FunctionsSquared", "sin(x)^2+cos(x)^2", "(sin(x))^2+((cos(x))^2)"},
                      PairCase{"QuotientInsideSum", "x-2*x/4+1", "x-(2*x/4)+1"},
                      PairCase{"LeadingMinusOfProduct", "-x*2", "-(x*2)"},
                      PairCase{"ProductsInSum", "x+x*x+x*x", "x+(x*x)+(x*x)"},
                      PairCase{"FunctionAfterProduct", "2*sin(x)", "2*(sin(x))"},
                      PairCase{"PowerWithFunctionExponent", "exp(x)+x^exp(2)",
                               "exp(x)+(x^(exp(2)))"},
                      PairCase{"Polynomial", "3*x^2+2*x+1", "3*(x^2)+(2*x)+1"}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(Spelling, EvaluateAlikeTest,
                         ::testing::Values(PairCase{"CapitalsAndSpaces", "Sin (X)", "sin(x)"},
                                           PairCase{"DecimalComma", "3,5*X", "3.5*x"},
                                           PairCase{"DoubleBrackets", "((x))", "x"},
                                           PairCase{"UnaryPlus", "+x", "x"}),
                         RowName{});

struct ValueCase {
  const char* name;
  const char* text;
  double x;
  bool ok;
  double expected = 0.0;
  double tolerance = 0.0;  // 0: bit for bit
};

class FormulaValueTest : public ::testing::TestWithParam<ValueCase> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(FormulaValueTest, GivesTheValueOrFails) {
  const ValueCase& c = GetParam();
  Translate(0, c.text);
  const Outcome out = CalcChecked(0, c.x);
  ASSERT_EQ(out.ok, c.ok) << "\"" << c.text << "\" at " << Text(c.x) << ": " << Text(out) << "; "
                          << Explain(0);
  if (!c.ok) {
    EXPECT_TRUE(SameBits(out.y, kUntouched));
  } else if (c.tolerance == 0.0) {
    EXPECT_TRUE(SameBits(out.y, c.expected)) << Text(out) << " instead of " << Text(c.expected);
  } else {
    EXPECT_NEAR(out.y, c.expected, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FormulaValueTest,
    ::testing::Values(ValueCase{"TwoXPlusOne", "2*x+1", 3.0, true, 7.0},
                      ValueCase{"Sine", "Sin(x)", 0.5, true, 0.479425538604203, 1e-15},
                      ValueCase{"FourCosTwoX", "4*cos(2*x)", 0.0, true, 4.0},
                      ValueCase{"MinusXSquared", "-x^2", 3.0, true, -9.0},
                      ValueCase{"PowersFromTheLeft", "x^2^3", 2.0, true, 64.0},
                      ValueCase{"TwoSines", "2*sin(x)", 0.0, true, 0.0},
                      ValueCase{"LogQuotient", "lg(x)/lg(2)", 8.0, true, 3.0, 1e-15}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    PowerRule, FormulaValueTest,
    ::testing::Values(
        ValueCase{"CubeRootOfMinusEight", "(-8)^(1/3)", 0.0, true, -2.0},
        ValueCase{"CubeRootOfNegativeX", "x^(1/3)", -8.0, true, -2.0},
        ValueCase{"MinusEightToTwoThirdsIsPositive", "(-8)^(2/3)", 0.0, true, 3.9999999999999996},
        ValueCase{"MinusEightToMinusOneThirdFails", "(-8)^(-1/3)", 0.0, false},
        ValueCase{"FifthRootOfMinus32", "(-32)^0.2", 0.0, true, -2.0},
        ValueCase{"MinusThirtyTwoToTwoFifthsIsPositive", "(-32)^0.4", 0.0, true, 4.0},
        ValueCase{"MinusTwoToPoint04", "(-2)^0.04", 0.0, true, -1.0281138266560665},
        ValueCase{"MinusTwoToAlmostTwo", "(-2)^2.00000001", 0.0, true, 4.000000027725887},
        ValueCase{"RootOfMinusFourFails", "(-4)^0.5", 0.0, false},
        ValueCase{"XToHalfAtNegativeFails", "x^0.5", -4.0, false},
        ValueCase{"MinusTwoCubed", "(-2)^3", 0.0, true, -8.0},
        ValueCase{"ZeroToZero", "0^0", 0.0, true, 1.0},
        ValueCase{"ZeroToMinusOneFails", "0^(-1)", 0.0, false},
        ValueCase{"XToXAtNegativeThird", "x^x", -1.0 / 3.0, false}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    FunctionDomains, FormulaValueTest,
    ::testing::Values(
        ValueCase{"LgOf1000", "lg(1000)", 0.0, true, 2.9999999999999996},
        ValueCase{"LgOfX", "lg(x)", 1000.0, true, 2.9999999999999996},
        ValueCase{"ArcCTgOf0", "arcctg(x)", 0.0, true, 1.5707963267948966},
        ValueCase{"hSinAt709_78", "hsin(x)", 709.78, true, 8.964113971972578e307, 1e293},
        ValueCase{"hSinAt709_79Fails", "hsin(x)", 709.79, false},
        ValueCase{"hSinAtMinus709_79Fails", "hsin(x)", -709.79, false},
        ValueCase{"ArcSinAt1Fails", "arcsin(x)", 1.0, false},
        ValueCase{"ArcSinJustInside", "arcsin(x)", 0.999999, true, 1.5693821131146521, 1e-9},
        ValueCase{"CscAt0Fails", "csc(x)", 0.0, false},
        ValueCase{"CTgAtMinusZeroFails", "ctg(x)", -0.0, false},
        ValueCase{"SqrAtMinusOneFails", "sqr(x)", -1.0, false},
        ValueCase{"SqrOf0", "sqr(x)", 0.0, true, 0.0}, ValueCase{"LnAt0Fails", "ln(x)", 0.0, false},
        ValueCase{"ExpOfMinus1000", "exp(x)", -1000.0, true, 0.0},
        ValueCase{"ZeroTimesReciprocalAtZero", "0*(1/x)", 0.0, false},
        ValueCase{"DifferenceOverItself", "1/(x-x)", 2.0, false},
        ValueCase{"hArcCosOf1", "harccos(x)", 1.0, true, 0.0},
        ValueCase{"hArcTgAtMinus1Fails", "harctg(x)", -1.0, false}),
    RowName{});

}  // namespace
}  // namespace F_mdl

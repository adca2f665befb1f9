// The power rule: the single-precision gate TestPow for a negative base, the
// sign that an admitted power takes, the square's shortcut, and powers to
// exponents planned in advance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using evaluator_testing::kInf;
using evaluator_testing::kNaN;
using evaluator_testing::RowName;
using evaluator_testing::SameBits;
using evaluator_testing::Text;

struct GateCase {
  const char* name;
  double exponent;
  bool admitted;
};

class TestPowTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(TestPowTest, DecidesOnTheSingleExponent) {
  const GateCase& c = GetParam();
  EXPECT_EQ(TestPow(static_cast<float>(c.exponent)), c.admitted) << "exponent " << Text(c.exponent);
}

INSTANTIATE_TEST_SUITE_P(
    ShortDecimals, TestPowTest,
    ::testing::Values(GateCase{"Half", 0.5, false}, GateCase{"OneFifth", 0.2, true},
                      GateCase{"TwoFifths", 0.4, true}, GateCase{"ThreeTenths", 0.3, false},
                      GateCase{"Quarter", 0.25, false}, GateCase{"OneAndHalf", 1.5, false},
                      GateCase{"Point333", 0.333, false},
                      // Integral in single precision: fraction 0, digit 0.
                      GateCase{"TwoPlusTinyBit", 2.00000001, true},
                      GateCase{"ZeroInSingle", 1e-50, true}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(ThroughTheReciprocal, TestPowTest,
                         ::testing::Values(GateCase{"OneThird", 1.0 / 3.0, true},
                                           GateCase{"MinusOneThird", -1.0 / 3.0, false},
                                           GateCase{"OneSixth", 1.0 / 6.0, false},
                                           GateCase{"TwoThirds", 2.0 / 3.0, true},
                                           GateCase{"FiveThirds", 5.0 / 3.0, false},
                                           GateCase{"Point04", 0.04, true},
                                           GateCase{"Point02", 0.02, false},
                                           // The reciprocal overflows the single range.
                                           GateCase{"ReciprocalOverflows", 1e-39, false},
                                           // The reciprocal is integral but beyond 32 bits.
                                           GateCase{"ReciprocalBeyondInt32", 1.0 / 3e9, false}),
                         RowName{});

TEST(TestPowGuardTest, RefusesExponentsThatWouldNeverEndTheDigitLoop) {
  EXPECT_FALSE(TestPow(static_cast<float>(kNaN)));
  EXPECT_FALSE(TestPow(static_cast<float>(kInf)));
  EXPECT_FALSE(TestPow(static_cast<float>(-kInf)));
}

struct PowerCase {
  const char* name;
  double base;
  double exponent;
  bool ok;
  double expected;  // when ok
};

class PowerRuleTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerRuleTest, GivesTheValueOrFails) {
  const PowerCase& c = GetParam();
  const double value = PowerRule(c.base, c.exponent);
  if (!c.ok) {
    EXPECT_FALSE(IsFinite(value)) << Text(value);
    return;
  }
  EXPECT_TRUE(SameBits(value, c.expected)) << Text(value) << " instead of " << Text(c.expected);
}

INSTANTIATE_TEST_SUITE_P(BaseZeroOrAbove, PowerRuleTest,
                         ::testing::Values(PowerCase{"ZeroToZeroIsOne", 0.0, 0.0, true, 1.0},
                                           PowerCase{"ZeroToMinusOneFails", 0.0, -1.0, false, 0.0},
                                           PowerCase{"RootOfTwo", 2.0, 0.5, true,
                                                     1.4142135623730951},
                                           PowerCase{"OverflowFails", 10.0, 400.0, false, 0.0},
                                           PowerCase{"UnderflowIsZero", 1e-300, 2.0, true, 0.0}),
                         RowName{});

INSTANTIATE_TEST_SUITE_P(NegativeBaseIntegralExponent, PowerRuleTest,
                         ::testing::Values(PowerCase{"MinusTwoCubed", -2.0, 3.0, true, -8.0},
                                           PowerCase{"MinusTwoSquared", -2.0, 2.0, true, 4.0},
                                           PowerCase{"MinusTwoToMinusOne", -2.0, -1.0, true, -0.5},
                                           PowerCase{"SquareOverflowFails", -1e300, 2.0, false,
                                                     0.0}),
                         RowName{});

// A negative base with a non-integral exponent, as TestPow decides. An
// admitted power takes the sign of (-1)^p for the exponent p/q, and has no
// value when q is even.
INSTANTIATE_TEST_SUITE_P(
    NegativeBaseFraction, PowerRuleTest,
    ::testing::Values(
        PowerCase{"RootOfMinusFourFails", -4.0, 0.5, false, 0.0},
        PowerCase{"FifthRootOfMinus32", -32.0, 0.2, true, -2.0},
        PowerCase{"MinusThirtyTwoToTwoFifthsIsPositive", -32.0, 0.4, true, 4.0},
        PowerCase{"PointThreeFails", -32.0, 0.3, false, 0.0},
        PowerCase{"QuarterFails", -16.0, 0.25, false, 0.0},
        PowerCase{"OneAndHalfFails", -4.0, 1.5, false, 0.0},
        PowerCase{"Point333Fails", -8.0, 0.333, false, 0.0},
        PowerCase{"CubeRootOfMinusEight", -8.0, 1.0 / 3.0, true, -2.0},
        PowerCase{"MinusOneThirdFails", -8.0, -1.0 / 3.0, false, 0.0},
        PowerCase{"SixthRootFails", -8.0, 1.0 / 6.0, false, 0.0},
        PowerCase{"MinusEightToTwoThirdsIsPositive", -8.0, 2.0 / 3.0, true, 3.9999999999999996},
        PowerCase{"FiveThirdsFails", -8.0, 5.0 / 3.0, false, 0.0},
        PowerCase{"MinusTwoToPoint04", -2.0, 0.04, true, -1.0281138266560665},
        PowerCase{"MinusTwoToPoint02Fails", -2.0, 0.02, false, 0.0},
        // 2.00000001 is 2 in single precision: an even numerator.
        PowerCase{"MinusTwoToAlmostTwoIsPositive", -2.0, 2.00000001, true, 4.000000027725887},
        // -2/3: even numerator, odd denominator.
        PowerCase{"MinusEightToMinusTwoThirdsIsPositive", -8.0, -2.0 / 3.0, true, 0.25},
        // Admitted by the gate, but 7/50, 5/6 and 7/12 have even denominators.
        PowerCase{"SevenFiftiethsFails", -2.0, 0.14, false, 0.0},
        PowerCase{"FiveSixthsFails", -8.0, 5.0 / 6.0, false, 0.0},
        PowerCase{"SevenTwelfthsFails", -8.0, 7.0 / 12.0, false, 0.0},
        PowerCase{"ThreeFifthsIsNegative", -2.0, 0.6, true, -1.515716566510398},
        PowerCase{"FourFifthsIsPositive", -2.0, 0.8, true, 1.7411011265922482},
        // Zero in single precision: the fraction 0/1.
        PowerCase{"TinyExponentGivesOne", -2.0, 1e-50, true, 1.0},
        PowerCase{"ReciprocalOverflowFails", -2.0, 1e-39, false, 0.0},
        PowerCase{"ReciprocalBeyondInt32Fails", -2.0, 1.0 / 3e9, false, 0.0}),
    RowName{});

// A power has no value for a non-finite operand, even where pow has one
// (pow(inf, 0) and pow(1, nan) are 1).
INSTANTIATE_TEST_SUITE_P(NonFiniteOperands, PowerRuleTest,
                         ::testing::Values(PowerCase{"InfinityToZero", kInf, 0.0, false, 0.0},
                                           PowerCase{"NaNToZero", kNaN, 0.0, false, 0.0},
                                           PowerCase{"OneToNaN", 1.0, kNaN, false, 0.0},
                                           PowerCase{"ZeroToInfinity", 0.0, kInf, false, 0.0},
                                           PowerCase{"NegativeToNaN", -2.0, kNaN, false, 0.0},
                                           PowerCase{"NegativeToInfinity", -0.5, kInf, false, 0.0}),
                         RowName{});

struct FractionCase {
  const char* name;
  double value;
  std::int64_t p;
  std::int64_t q;
};

class SimplestFractionTest : public ::testing::TestWithParam<FractionCase> {};

TEST_P(SimplestFractionTest, FindsTheSmallestDenominator) {
  const FractionCase& c = GetParam();
  std::int64_t p = 0;
  std::int64_t q = 0;
  ASSERT_TRUE(SimplestFraction(static_cast<float>(c.value), p, q));
  EXPECT_EQ(p, c.p);
  EXPECT_EQ(q, c.q);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, SimplestFractionTest,
    ::testing::Values(FractionCase{"OneThird", 1.0 / 3.0, 1, 3},
                      FractionCase{"TwoThirds", 2.0 / 3.0, 2, 3},
                      FractionCase{"MinusTwoThirds", -2.0 / 3.0, -2, 3},
                      FractionCase{"FiveThirds", 5.0 / 3.0, 5, 3},
                      FractionCase{"OneFifth", 0.2, 1, 5}, FractionCase{"TwoFifths", 0.4, 2, 5},
                      FractionCase{"OneTwentyFifth", 0.04, 1, 25},
                      FractionCase{"SevenFiftieths", 0.14, 7, 50}, FractionCase{"Half", 0.5, 1, 2},
                      FractionCase{"Whole", 2.0, 2, 1}, FractionCase{"Zero", 0.0, 0, 1},
                      FractionCase{"Seventh", 1.0 / 7.0, 1, 7},
                      FractionCase{"LargeMixed", 1000.0 + 1.0 / 3.0, 3001, 3},
                      FractionCase{"TwentyTwoSevenths", 22.0 / 7.0, 22, 7}),
    RowName{});

TEST(SimplestFractionLimitTest, GivesUpBeyondTheDenominatorBound) {
  std::int64_t p = 0;
  std::int64_t q = 0;
  EXPECT_FALSE(SimplestFraction(1e-30f, p, q));
  EXPECT_FALSE(SimplestFraction(static_cast<float>(kNaN), p, q));
}

TEST(SimplestFractionLimitTest, EveryFractionFoundRoundsToTheSingle) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  for (int i = 0; i < 20000; ++i) {
    const float s = any(random);
    std::int64_t p = 0;
    std::int64_t q = 0;
    if (!SimplestFraction(s, p, q)) continue;
    ASSERT_GT(q, 0);
    ASSERT_LE(q, kMaxFractionDenominator);
    // p/q in double is within one double rounding of the exact fraction,
    // far inside the single's rounding interval unless it sits on its edge.
    const double fraction = static_cast<double>(p) / static_cast<double>(q);
    EXPECT_EQ(static_cast<float>(fraction), s) << p << "/" << q << " for " << Text(s);
  }
}

// A square is the correctly rounded product, also where the exact square lies
// on a midpoint between two doubles (odd 27-bit integers square onto one):
// there the library's pow may round the other way.
TEST(SquareTest, IsTheCorrectlyRoundedProduct) {
  for (std::uint64_t m = 94906267; m < 94906267 + 2 * 5000; m += 2) {
    // m*m is exact in 128 bits; its conversion rounds to nearest, ties to even.
    const unsigned __int128 exact = static_cast<unsigned __int128>(m) * m;
    const double expected = static_cast<double>(exact);
    const double b = static_cast<double>(m);
    EXPECT_TRUE(SameBits(Square(b), expected)) << m;
    EXPECT_TRUE(SameBits(Square(-b / 65536.0), expected / 4294967296.0)) << m;
  }
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-600, 600);
  for (int i = 0; i < 20000; ++i) {
    const double b = std::ldexp(mantissa(random), exponent(random));
    EXPECT_TRUE(SameBits(Square(b), b * b)) << Text(b);
  }
  EXPECT_FALSE(IsFinite(Square(1e200)));
  EXPECT_FALSE(IsFinite(Square(-kInf)));
  EXPECT_TRUE(std::isnan(Square(kNaN)));
  EXPECT_EQ(Square(5e-324), 0.0);
}

// The plan made for a constant exponent gives what the rule gives.
TEST(ExponentPlanTest, PlannedPowerEqualsTheRule) {
  const double bases[] = {-1e300, -32.0, -8.0, -2.0, -1.0, -0.5,  -1e-300, -0.0,  0.0,
                          1e-300, 0.5,   1.0,  2.0,  8.0,  1e300, kInf,    -kInf, kNaN};
  const double exponents[] = {
      2.0,  3.0,  -1.0,       0.0,   0.5, 0.2,   0.4,    1.0 / 3.0,          2.0 / 3.0, -2.0 / 3.0,
      0.14, 0.04, 2.00000001, 1e-50, 1.5, 400.0, -400.0, 7.3890560989306504, 5.0 / 6.0, 7.0 / 12.0};
  for (const double e : exponents) {
    const ExponentPlan plan = PlanExponent(e);
    for (const double b : bases) {
      const double planned = PowerByPlan(b, e, plan);
      const double rule = PowerRule(b, e);
      const bool bothFail = !IsFinite(planned) && !IsFinite(rule);
      EXPECT_TRUE(bothFail || SameBits(planned, rule))
          << Text(b) << " ^ " << Text(e) << ": planned " << Text(planned) << ", rule "
          << Text(rule);
    }
  }
}

// An even denominator through a translated formula: a constant exponent is
// planned for the compiled form, an exponent of x reaches the rule at run
// time; the compiled form and the walk agree in both.
struct FormulaPowerCase {
  const char* name;
  const char* text;
  double x;
  bool ok;
  double expected;  // when ok
};

class FormulaPowerTest : public ::testing::TestWithParam<FormulaPowerCase> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(FormulaPowerTest, CompiledFormAndWalkAgree) {
  const FormulaPowerCase& c = GetParam();
  SetF(0, c.text);
  ASSERT_FALSE(GetFErr(0)) << GetFErrText(0);
  const evaluator_testing::Outcome out = evaluator_testing::CalcChecked(0, c.x);
  ASSERT_EQ(out.ok, c.ok) << c.text << " at " << Text(c.x) << ": " << Text(out.y);
  if (c.ok) {
    EXPECT_TRUE(SameBits(out.y, c.expected)) << Text(out.y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EvenDenominator, FormulaPowerTest,
    ::testing::Values(
        FormulaPowerCase{"FiveSixthsOfNegativeX", "x^(5/6)", -8.0, false, 0.0},
        FormulaPowerCase{"FiveSixthsOfPositiveX", "x^(5/6)", 8.0, true, std::pow(8.0, 5.0 / 6.0)},
        FormulaPowerCase{"Point14OfNegativeX", "x^0.14", -2.0, false, 0.0},
        FormulaPowerCase{"SevenTwelfthsOfNegativeX", "x^(7/12)", -8.0, false, 0.0},
        FormulaPowerCase{"MinusEightToXAtFiveSixths", "(-8)^x", 5.0 / 6.0, false, 0.0},
        FormulaPowerCase{"MinusEightToXAtTwoThirds", "(-8)^x", 2.0 / 3.0, true, 3.9999999999999996},
        FormulaPowerCase{"CubeRootOfNegativeX", "x^(1/3)", -8.0, true, -2.0}),
    RowName{});

}  // namespace
}  // namespace F_mdl

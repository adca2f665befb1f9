// The 29 functions: values where their fixed forms decide the result, the
// edges of their domains, and the rule that a non-finite argument has no
// value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "formula/machine/FunctionLibrary.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using evaluator_testing::kInf;
using evaluator_testing::kNaN;
using evaluator_testing::RowName;
using evaluator_testing::SameBits;
using evaluator_testing::Text;

constexpr double kPi = 3.141592653589793;

struct ValueCase {
  const char* name;
  std::uint8_t code;
  double v;
  double expected;
  double tolerance;  // 0: the value must match bit for bit
};

class FunctionValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FunctionValueTest, GivesTheValueOfItsForm) {
  const ValueCase& c = GetParam();
  const double value = ApplyFunction(c.code, c.v);
  ASSERT_TRUE(IsFinite(value)) << "function " << int{c.code} << " at " << Text(c.v);
  if (c.tolerance == 0.0) {
    EXPECT_TRUE(SameBits(value, c.expected)) << Text(value) << " instead of " << Text(c.expected);
  } else {
    EXPECT_NEAR(value, c.expected, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExactValues, FunctionValueTest,
    ::testing::Values(
        // A quotient of two logarithms, not the decimal logarithm itself.
        ValueCase{"LgOf1000IsJustBelow3", kLg, 1000.0, 2.9999999999999996, 0.0},
        ValueCase{"ArcCTgOf0IsHalfPi", kArcCTg, 0.0, 1.5707963267948966, 0.0},
        ValueCase{"SqrOf0Is0", kSqr, 0.0, 0.0, 0.0},
        ValueCase{"SqrOfMinusZeroIsMinusZero", kSqr, -0.0, -0.0, 0.0},
        ValueCase{"ExpOfMinus1000UnderflowsTo0", kExp, -1000.0, 0.0, 0.0},
        ValueCase{"hArcCosOf1Is0", khArcCos, 1.0, 0.0, 0.0},
        ValueCase{"hArcSecOf1Is0", khArcSec, 1.0, 0.0, 0.0},
        ValueCase{"SinOfMinusZeroIsMinusZero", kSin, -0.0, -0.0, 0.0},
        ValueCase{"AbsOfMinusZeroIsZero", kAbs, -0.0, 0.0, 0.0},
        ValueCase{"hSinOfTinyNegativeCancelsToZero", khSin, -1e-300, 0.0, 0.0}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    MathematicalValues, FunctionValueTest,
    ::testing::Values(ValueCase{"SinOfHalf", kSin, 0.5, 0.479425538604203, 1e-15},
                      ValueCase{"TgOfQuarterPi", kTg, kPi / 4, 1.0, 1e-15},
                      ValueCase{"SecOf1", kSec, 1.0, 1.8508157176809255, 1e-15},
                      ValueCase{"CscOf1", kCsc, 1.0, 1.1883951057781212, 1e-15},
                      ValueCase{"CTgOf1", kCTg, 1.0, 0.6420926159343306, 1e-15},
                      ValueCase{"ArcSinOfHalf", kArcSin, 0.5, kPi / 6, 1e-15},
                      ValueCase{"ArcSinJustInsideTheDomain", kArcSin, 0.999999, 1.5693821131146521,
                                1e-9},
                      ValueCase{"ArcCosOfHalf", kArcCos, 0.5, kPi / 3, 1e-15},
                      ValueCase{"ArcCosOfMinusHalf", kArcCos, -0.5, 2 * kPi / 3, 1e-15},
                      ValueCase{"ArcTgOf1", kArcTg, 1.0, kPi / 4, 1e-16},
                      ValueCase{"ArcSecOf2", kArcSec, 2.0, kPi / 3, 1e-15},
                      ValueCase{"ArcSecOfMinus2", kArcSec, -2.0, 2 * kPi / 3, 1e-15},
                      ValueCase{"ArcCscOf2", kArcCsc, 2.0, kPi / 6, 1e-15},
                      // pi/2 - arctan(v), with values in (0, pi); near 0 the difference
                      // keeps only an absolute accuracy of about 1e-16.
                      ValueCase{"ArcCTgOfLargePositiveNearZero", kArcCTg, 1e10, 1e-10, 1e-15},
                      ValueCase{"ArcCTgOfLargeNegativeNearPi", kArcCTg, -1e10, kPi, 1e-9},
                      ValueCase{"ArcCTgOfMinus1", kArcCTg, -1.0, 3 * kPi / 4, 1e-15},
                      ValueCase{"hSinOf1", khSin, 1.0, 1.1752011936438014, 1e-15},
                      ValueCase{"hCosOf1", khCos, 1.0, 1.5430806348152437, 1e-15},
                      ValueCase{"hTgOf1", khTg, 1.0, 0.7615941559557649, 1e-15},
                      ValueCase{"hSecOf1", khSec, 1.0, 0.6480542736638855, 1e-15},
                      ValueCase{"hCscOf1", khCsc, 1.0, 0.8509181282393216, 1e-15},
                      ValueCase{"hCTgOf1", khCTg, 1.0, 1.3130352854993315, 1e-15},
                      ValueCase{"hArcSinOf1", khArcSin, 1.0, 0.881373587019543, 1e-15},
                      ValueCase{"hArcCosOf2", khArcCos, 2.0, 1.3169578969248166, 1e-15},
                      ValueCase{"hArcTgOfHalf", khArcTg, 0.5, 0.5493061443340549, 1e-15},
                      ValueCase{"hArcSecOfHalf", khArcSec, 0.5, 1.3169578969248166, 1e-15},
                      ValueCase{"hArcCscOf1", khArcCsc, 1.0, 0.881373587019543, 1e-15},
                      ValueCase{"hArcCscOfMinus1", khArcCsc, -1.0, -0.881373587019543, 1e-15},
                      ValueCase{"hArcCTgOf2", khArcCTg, 2.0, 0.5493061443340549, 1e-15},
                      ValueCase{"LnOfE", kLn, 2.718281828459045, 1.0, 1e-16},
                      ValueCase{"ExpOf1", kExp, 1.0, 2.718281828459045, 1e-15},
                      ValueCase{"AbsOfMinus3", kAbs, -3.0, 3.0, 0.0},
                      ValueCase{"SqrOf2", kSqr, 2.0, 1.4142135623730951, 0.0}),
    RowName{});

// Large arguments that still have a value.
INSTANTIATE_TEST_SUITE_P(
    RangeEdges, FunctionValueTest,
    ::testing::Values(ValueCase{"hSinAt709_78", khSin, 709.78, 8.964113971972578e307, 1e293},
                      ValueCase{"hCosAt709_78", khCos, 709.78, 8.964113971972578e307, 1e293},
                      ValueCase{"ExpAt709_78", kExp, 709.78, 1.7928227943945155e308, 1e293},
                      ValueCase{"hArcSinOfMinusMillion", khArcSin, -1e6, -14.50865773852447, 1e-5}),
    RowName{});

struct FailureCase {
  const char* name;
  std::uint8_t code;
  double v;
};

class FunctionFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FunctionFailureTest, HasNoValue) {
  const FailureCase& c = GetParam();
  const double value = ApplyFunction(c.code, c.v);
  EXPECT_FALSE(IsFinite(value)) << "function " << int{c.code} << " at " << Text(c.v) << " gives "
                                << Text(value);
}

INSTANTIATE_TEST_SUITE_P(DivisionByZero, FunctionFailureTest,
                         ::testing::Values(FailureCase{"CscAt0", kCsc, 0.0},
                                           FailureCase{"CscAtMinusZero", kCsc, -0.0},
                                           FailureCase{"CTgAt0", kCTg, 0.0},
                                           FailureCase{"CTgAtMinusZero", kCTg, -0.0},
                                           FailureCase{"hCscAt0", khCsc, 0.0},
                                           FailureCase{"hCscAtMinusZero", khCsc, -0.0},
                                           FailureCase{"hCTgAt0", khCTg, 0.0},
                                           FailureCase{"hCTgAtMinusZero", khCTg, -0.0}),
                         RowName{});

// The inverse circular functions go through arctan and fail at the ends of
// their domains, where the exact functions have values.
INSTANTIATE_TEST_SUITE_P(
    InverseCircularDomains, FunctionFailureTest,
    ::testing::Values(
        FailureCase{"ArcSinAt1", kArcSin, 1.0}, FailureCase{"ArcSinAtMinus1", kArcSin, -1.0},
        FailureCase{"ArcSinBeyond1", kArcSin, 1.5}, FailureCase{"ArcCosAt1", kArcCos, 1.0},
        FailureCase{"ArcCosAtMinus1", kArcCos, -1.0}, FailureCase{"ArcSecAt1", kArcSec, 1.0},
        FailureCase{"ArcSecAtMinus1", kArcSec, -1.0}, FailureCase{"ArcSecAt0", kArcSec, 0.0},
        FailureCase{"ArcSecAtHalf", kArcSec, 0.5}, FailureCase{"ArcCscAt1", kArcCsc, 1.0},
        FailureCase{"ArcCscAtMinus1", kArcCsc, -1.0}, FailureCase{"ArcCscAt0", kArcCsc, 0.0},
        FailureCase{"ArcCscAtMinusHalf", kArcCsc, -0.5}),
    RowName{});

// Where exp(v) or exp(-v) overflows; both are computed, so either side fails.
INSTANTIATE_TEST_SUITE_P(ExponentialOverflow, FunctionFailureTest,
                         ::testing::Values(FailureCase{"ExpAt709_79", kExp, 709.79},
                                           FailureCase{"hSinAt709_79", khSin, 709.79},
                                           FailureCase{"hSinAtMinus709_79", khSin, -709.79},
                                           FailureCase{"hCosAtMinus709_79", khCos, -709.79},
                                           FailureCase{"hTgAt709_79", khTg, 709.79},
                                           FailureCase{"hSecAt709_79", khSec, 709.79},
                                           FailureCase{"hSecAtMinus709_79", khSec, -709.79},
                                           FailureCase{"hCscAt709_79", khCsc, 709.79},
                                           FailureCase{"hCTgAtMinus709_79", khCTg, -709.79}),
                         RowName{});

INSTANTIATE_TEST_SUITE_P(
    InverseHyperbolicDomains, FunctionFailureTest,
    ::testing::Values(
        FailureCase{"hArcSinOfMinusHundredMillion", khArcSin, -1e8},
        FailureCase{"hArcCosBelow1", khArcCos, 0.999}, FailureCase{"hArcTgAt1", khArcTg, 1.0},
        FailureCase{"hArcTgAtMinus1", khArcTg, -1.0}, FailureCase{"hArcSecAt0", khArcSec, 0.0},
        FailureCase{"hArcSecAtMinusHalf", khArcSec, -0.5},
        FailureCase{"hArcSecBeyond1", khArcSec, 1.5}, FailureCase{"hArcCscAt0", khArcCsc, 0.0},
        FailureCase{"hArcCscAtTinyNegative", khArcCsc, -1e-9},
        FailureCase{"hArcCTgAt1", khArcCTg, 1.0}, FailureCase{"hArcCTgAtMinus1", khArcCTg, -1.0},
        FailureCase{"hArcCTgInside1", khArcCTg, 0.5}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(LogarithmsAndRoots, FunctionFailureTest,
                         ::testing::Values(FailureCase{"LnAt0", kLn, 0.0},
                                           FailureCase{"LnAtMinus1", kLn, -1.0},
                                           FailureCase{"LgAt0", kLg, 0.0},
                                           FailureCase{"LgAtMinus1", kLg, -1.0},
                                           FailureCase{"SqrAtMinus1", kSqr, -1.0}),
                         RowName{});

// An argument whose square overflows fails rather than going on as if
// v*v were infinite (which would give pi/2 or 0).
INSTANTIATE_TEST_SUITE_P(SquareOfArgumentOverflows, FunctionFailureTest,
                         ::testing::Values(FailureCase{"ArcSecOfHuge", kArcSec, 1e200},
                                           FailureCase{"ArcCscOfMinusHuge", kArcCsc, -1e200},
                                           FailureCase{"hArcSinOfHuge", khArcSin, 1e200},
                                           FailureCase{"hArcSinOfMinusHuge", khArcSin, -1e200},
                                           FailureCase{"hArcCosOfHuge", khArcCos, 1e200},
                                           FailureCase{"hArcCscOfHuge", khArcCsc, 1e200}),
                         RowName{});

// Every function refuses an infinite or undefined argument, even those
// that would map it to a finite number (arctan of infinity, exp of -inf).
class NonFiniteArgumentTest : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(NonFiniteArgumentTest, HasNoValue) {
  for (const double v : {kInf, -kInf, kNaN}) {
    EXPECT_FALSE(IsFinite(ApplyFunction(GetParam(), v))) << "at " << Text(v);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, NonFiniteArgumentTest,
                         ::testing::Range<std::uint8_t>(kFirstFunction, kLastFunction + 1));

// The compiled form drops 0 + f(v) wherever f cannot give -0, trusting each
// row's keepsNegativeZero: the flag must say whether f(-0) is -0, and no
// function may give -0 anywhere else.
TEST(FunctionLibraryTest, NegativeZeroFlagSaysWhatTheFunctionDoes) {
  const auto isMinusZero = [](double v) { return v == 0.0 && std::signbit(v); };
  for (const library::FunctionEntry& entry : library::kFunctions) {
    const std::string_view word = WordOf(entry.code);
    EXPECT_EQ(entry.keepsNegativeZero, isMinusZero(entry.run(-0.0))) << word << " at -0";
    EXPECT_EQ(library::KeepsNegativeZero(entry.code), entry.keepsNegativeZero) << word;
    for (const double v : {0.0, 5e-324, 1e-300, 1e-8, 0.5, 1.0, 2.0, kPi, 1e10, 1e300}) {
      for (const double signedV : {v, -v}) {
        if (isMinusZero(signedV)) continue;
        EXPECT_FALSE(isMinusZero(entry.run(signedV))) << word << " at " << Text(signedV);
      }
    }
  }
  EXPECT_FALSE(library::KeepsNegativeZero(kAdd));
  EXPECT_FALSE(library::KeepsNegativeZero(0));
}

TEST(FunctionLibraryTest, CodesOutsideTheFunctionsHaveNoValue) {
  for (const int code : {0, int{kAdd}, int{kPow}, int{kOpenCode}, 255}) {
    EXPECT_FALSE(IsFinite(ApplyFunction(static_cast<std::uint8_t>(code), 1.0))) << "code " << code;
  }
}

TEST(FunctionLibraryTest, HalfPiIsTheDoubleNearestToIt) {
  EXPECT_TRUE(SameBits(HalfPi(), 1.5707963267948966));
}

}  // namespace
}  // namespace F_mdl

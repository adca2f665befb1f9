// The extremum walk, the crossing bisection and the comma helper, driven
// through translated formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "formula/F_mdl.h"
#include "search/Functions_Mdl.h"

namespace {

using Functions_Mdl::CommaToDot;
using Functions_Mdl::FindExtremum;
using Functions_Mdl::FindIntersection;

constexpr double kPi = std::numbers::pi;
// What x holds before a call, so that a failed search can be seen to leave it.
constexpr double kUntouched = 12345.678;
// The walk ends once its step is at most 0.00001; the extremum is as close.
constexpr double kWalkTolerance = 0.00001;
// The bisection ends once its ends are 0.00001 apart.
constexpr double kBisectTolerance = 0.00001;

// Translates the formulas into slots 0, 1, ... of a fresh table.
void Translate(std::initializer_list<const char*> formulas) {
  F_mdl::InitF(static_cast<std::int32_t>(formulas.size()) - 1);
  std::int32_t slot = 0;
  for (const char* text : formulas) {
    F_mdl::SetF(slot, text);
    ASSERT_FALSE(F_mdl::GetFErr(slot)) << text << ": " << F_mdl::GetFErrText(slot);
    ++slot;
  }
}

// Names every row of a case table after its name field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// ---------------------------------------------------------------------------
// Extremum: where the search ends.

struct ExtremumCase {
  const char* name;
  const char* formula;
  bool isMax;
  float a;
  float b;
  double step;
  double expected;
  double tolerance;  // 0: exactly
};

class ExtremumFound : public testing::TestWithParam<ExtremumCase> {};

TEST_P(ExtremumFound, EndsAtTheExpectedAbscissa) {
  const ExtremumCase& c = GetParam();
  Translate({c.formula});
  float b = c.b;
  double x = kUntouched;
  ASSERT_TRUE(FindExtremum(0, c.isMax, c.a, b, c.step, x));
  if (c.tolerance == 0) {
    EXPECT_EQ(x, c.expected);
  } else {
    EXPECT_NEAR(x, c.expected, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Search, ExtremumFound,
    testing::Values(
        ExtremumCase{"SinMaximumOnFirstHalfOfScreen", "sin(x)", true, 0, 3, 0.1, kPi / 2,
                     kWalkTolerance},
        ExtremumCase{"SinMaximumFromZero", "sin(x)", true, 0, 6.28F, 0.1, kPi / 2, kWalkTolerance},
        ExtremumCase{"SinMinimumFromZero", "sin(x)", false, 0, 6.28F, 0.1, 3 * kPi / 2,
                     kWalkTolerance},
        ExtremumCase{"SinMinimumFromRightEnd", "sin(x)", false, 6.28F, 0, 0.1, 3 * kPi / 2,
                     kWalkTolerance},
        ExtremumCase{"SinMaximumWalkingLeft", "sin(x)", true, 2, 1, 0.1, kPi / 2, kWalkTolerance},
        ExtremumCase{"SinMinimumOnNegativeInterval", "sin(x)", false, -3, 0, 0.1, -kPi / 2,
                     kWalkTolerance},
        ExtremumCase{"ParabolaMinimumPastStart", "(x-1)^2", false, -2, 3, 0.1, 1, kWalkTolerance},
        // The largest value, not the first local maximum met from a.
        ExtremumCase{"LargerOfTwoLocalMaxima", "x*sin(x)", true, 0, 9, 0.1, 7.978665712413241,
                     kWalkTolerance},
        // A function improving all the way gives the end exactly.
        ExtremumCase{"SinMaximumAtTheFarEnd", "sin(x)", true, -2.5F, 1.2F, 0.1,
                     static_cast<double>(1.2F), 0},
        ExtremumCase{"RisingMaximumGivesB", "x", true, 0, 1, 0.3, 1, 0},
        ExtremumCase{"RisingMinimumGivesReversedB", "x", false, 0, -1, 0.3, -1, 0},
        ExtremumCase{"RisingMaximumGivesStart", "x", true, 1, 0, 0.3, 1, 0},
        // Among equal values the one nearest the starting end wins.
        ExtremumCase{"ConstantMaximumGivesStart", "5", true, 0, 1, 0.1, 0, 0},
        ExtremumCase{"ConstantMinimumGivesStart", "5", false, 0.5F, -1, 0.1, 0.5, 0},
        ExtremumCase{"EqualEndsGiveStart", "x^2", true, -1, 1, 0.1, -1, 0},
        ExtremumCase{"EqualEndsReversedGiveStart", "x^2", true, 1, -1, 0.1, 1, 0},
        ExtremumCase{"EqualEnds", "sin(x)", true, 1, 1, 0.1, 1, 0},
        // Shorter than one step: the two ends are the samples.
        ExtremumCase{"IntervalShorterThanStep", "x", true, 0, 0.05F, 0.1,
                     static_cast<double>(0.05F), 0},
        // A step of zero, like one too small, gives way to a hundred-thousandth
        // of the interval.
        ExtremumCase{"ZeroStep", "sin(x)", true, 0, 3, 0, kPi / 2, kWalkTolerance},
        // A step beyond the interval samples its ends and walks between them.
        ExtremumCase{"HugeStep", "sin(x)", true, 0, 3, 1e300, kPi / 2, kWalkTolerance}),
    CaseName{});

// The first step is Shag, a hundredth of the scale. From 0.001 on the walk
// ends at a step of 0.00001; below that it goes on to a hundredth of the
// first step, so a zoomed-in maximum is found as precisely.
INSTANTIATE_TEST_SUITE_P(FirstStep, ExtremumFound,
                         testing::Values(ExtremumCase{"Tenth", "sin(x)", true, 0, 3, 0.1, kPi / 2,
                                                      kWalkTolerance},
                                         ExtremumCase{"Thousandth", "sin(x)", true, 0, 3, 0.001,
                                                      kPi / 2, kWalkTolerance},
                                         ExtremumCase{"HundredThousandth", "sin(x)", true, 1.57075F,
                                                      1.57085F, 0.00001, kPi / 2, 1e-6},
                                         ExtremumCase{"Millionth", "sin(x)", true, 1.57075F,
                                                      1.57085F, 0.000001, kPi / 2, 1e-7}),
                         CaseName{});

// ---------------------------------------------------------------------------
// Extremum: failures leave x as it was.

struct ExtremumFailureCase {
  const char* name;
  const char* formula;
  std::int32_t slot;
  float a;
  float b;
  double step;
};

class ExtremumFails : public testing::TestWithParam<ExtremumFailureCase> {};

TEST_P(ExtremumFails, LeavesXUnchanged) {
  const ExtremumFailureCase& c = GetParam();
  Translate({c.formula});
  for (const bool isMax : {true, false}) {
    float b = c.b;
    double x = kUntouched;
    EXPECT_FALSE(FindExtremum(c.slot, isMax, c.a, b, c.step, x)) << (isMax ? "maximum" : "minimum");
    EXPECT_EQ(x, kUntouched);
  }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Search, ExtremumFails,
    testing::Values(
        ExtremumFailureCase{"StartNotEvaluable", "ln(x)", 0, -1, 1, 0.1},
        // An evaluation error anywhere on the interval fails the search, even
        // past the extremum and at the far end alone.
        ExtremumFailureCase{"PastTheExtremumNotEvaluable", "sqr(1-x)", 0, 0, 2, 0.1},
        ExtremumFailureCase{"FarEndNotEvaluable", "ln(x)", 0, 2, 0, 0.1},
        // Every end is evaluated, however short the interval.
        ExtremumFailureCase{"IntervalShorterThanStep", "1/0", 0, 0, 0.05F, 0.1},
        ExtremumFailureCase{"ReversedIntervalShorterThanStep", "1/0", 0, 0.05F, 0, 0.1},
        ExtremumFailureCase{"EqualEnds", "1/0", 0, 1, 1, 0.1},
        ExtremumFailureCase{"SmallFirstStep", "1/0", 0, 0, 1, 0.00001},
        ExtremumFailureCase{"SlotBeyondTable", "x", 1, 0, 0.05F, 0.1},
        ExtremumFailureCase{"NegativeSlot", "x", -1, 0, 0.05F, 0.1},
        ExtremumFailureCase{"InfiniteStep", "x", 0, 0, 1, kInfinity},
        ExtremumFailureCase{"NaNStep", "x", 0, 0, 1, std::numeric_limits<double>::quiet_NaN()},
        ExtremumFailureCase{"InfiniteEnd", "x", 0, 0, std::numeric_limits<float>::infinity(), 0.1}),
    CaseName{});

// ---------------------------------------------------------------------------
// Extremum: single behaviours.

// What the search leaves in b: the larger end, whichever order the ends
// came in.
struct EndsCase {
  const char* name;
  float a;
  float b;
  float bAfter;
};

class ExtremumEndsInB : public testing::TestWithParam<EndsCase> {};

TEST_P(ExtremumEndsInB, LeavesTheLargerEnd) {
  const EndsCase& c = GetParam();
  Translate({"sin(x)"});
  float b = c.b;
  double x = kUntouched;
  ASSERT_TRUE(FindExtremum(0, true, c.a, b, 0.1, x));
  EXPECT_EQ(b, c.bAfter);
}

INSTANTIATE_TEST_SUITE_P(Search, ExtremumEndsInB,
                         testing::Values(EndsCase{"ReversedIntervalLeavesTheLargerEndInB", 2, 1, 2},
                                         EndsCase{"OrderedIntervalLeavesBAlone", 1, 2, 2}),
                         CaseName{});

TEST(ExtremumEnds, SameMaximumFromBothEnds) {
  Translate({"4-(x-0.7)^2"});
  float b1 = 2;
  float b2 = -1;
  double fromLeft = kUntouched;
  double fromRight = kUntouched;
  ASSERT_TRUE(FindExtremum(0, true, -1, b1, 0.1, fromLeft));
  ASSERT_TRUE(FindExtremum(0, true, 2, b2, 0.1, fromRight));
  EXPECT_NEAR(fromLeft, 0.7, kWalkTolerance);
  EXPECT_NEAR(fromRight, 0.7, kWalkTolerance);
}

// A narrow peak between two samples is still found: the walk refines between
// the neighbours of the best sample, not only at it.
TEST(ExtremumEnds, PeakBetweenSamples) {
  Translate({"1/(1+100*(x-0.537)^2)"});
  float b = 1;
  double x = kUntouched;
  ASSERT_TRUE(FindExtremum(0, true, 0, b, 0.1, x));
  EXPECT_NEAR(x, 0.537, kWalkTolerance);
}

// Far from the origin the interval is sampled coarser and the walk's small
// steps vanish in p + step: the search must still end, on the far end of a
// rising function.
TEST(ExtremumLimits, HugeAbscissasStillEnd) {
  Translate({"x"});
  float b = 2e30F;
  double x = kUntouched;
  ASSERT_TRUE(FindExtremum(0, true, 1e30F, b, 0.1, x));
  EXPECT_EQ(x, static_cast<double>(2e30F));
}

// Ten million steps of the given size: the search samples a hundred thousand
// instead and still finds a peak.
TEST(ExtremumLimits, LongIntervalSampledCoarser) {
  Translate({"sin(x)"});
  float b = 100000;
  double x = kUntouched;
  ASSERT_TRUE(FindExtremum(0, true, 0, b, 0.01, x));
  EXPECT_GE(x, 0.0);
  EXPECT_LE(x, 100000.0);
  EXPECT_NEAR(std::sin(x), 1.0, 1e-9);
}

// ---------------------------------------------------------------------------
// Crossing: where the bisection ends.

struct CrossingCase {
  const char* name;
  const char* formula;
  const char* other;  // nullptr: the X axis
  float a;
  float b;
  double expected;
  double tolerance;  // 0: exactly
};

// Translates the case into slot 0 and, when given, the other formula into slot 1.
std::int32_t TranslateCrossing(const char* formula, const char* other) {
  if (other == nullptr) {
    Translate({formula});
    return 0;
  }
  Translate({formula, other});
  return 2;
}

class CrossingFound : public testing::TestWithParam<CrossingCase> {};

TEST_P(CrossingFound, EndsNearTheCrossing) {
  const CrossingCase& c = GetParam();
  const std::int32_t other = TranslateCrossing(c.formula, c.other);
  float b = c.b;
  double x = kUntouched;
  ASSERT_TRUE(FindIntersection(0, other, c.a, b, x));
  if (c.tolerance == 0) {
    EXPECT_EQ(x, c.expected);
  } else {
    EXPECT_NEAR(x, c.expected, c.tolerance);
  }
}

// Neighbouring singles lie this far apart near 200, 10^6 and 3*10^7.
constexpr double kSingleGapNear200 = 1.0 / 65536;
constexpr double kSingleGapNearMillion = 0.0625;
constexpr double kSingleGapNear3e7 = 2;

INSTANTIATE_TEST_SUITE_P(
    Search, CrossingFound,
    testing::Values(
        CrossingCase{"SinCrossesAxisNearPi", "sin(x)", nullptr, 3, 4, kPi, kBisectTolerance},
        CrossingCase{"RootOfTwo", "x^2-2", nullptr, 0, 2, std::sqrt(2.0), kBisectTolerance},
        CrossingCase{"RootOfTwoEndsExchanged", "x^2-2", nullptr, 2, 0, std::sqrt(2.0),
                     kBisectTolerance},
        CrossingCase{"SinMeetsCos", "sin(x)", "cos(x)", 0, 1.5F, kPi / 4, kBisectTolerance},
        CrossingCase{"LineMeetsParabola", "x", "x^2-2", 0, 5, 2, kBisectTolerance},
        // The first middle lands on the crossing, whose zero is a sign of its own.
        CrossingCase{"CrossingMetExactly", "sin(x)", nullptr, -1, 1, 0, kBisectTolerance},
        CrossingCase{"StartOnCrossing", "x", nullptr, 0, 1, 0, kBisectTolerance},
        CrossingCase{"EndOnCrossing", "x-1", nullptr, 0, 1, 1, kBisectTolerance},
        // Beyond 128 in magnitude the halving stalls on neighbouring singles.
        CrossingCase{"NearTwoHundred", "x-200.3", nullptr, 199, 201, 200.3, kSingleGapNear200},
        CrossingCase{"ExactlyTwoHundred", "x-200", nullptr, 199, 201, 200, kSingleGapNear200},
        CrossingCase{"NearMillion", "x-1000000.1", nullptr, 999999, 1000001, 1000000.1,
                     kSingleGapNearMillion},
        CrossingCase{"NearMinusThirtyMillion", "x+30000000.5", nullptr, -30000010, -29999990,
                     -30000000.5, kSingleGapNear3e7}),
    CaseName{});

// Where the difference vanishes, the test against the ends takes nothing
// away: the bisection's own middle, to the last bit.
INSTANTIATE_TEST_SUITE_P(
    Exactly, CrossingFound,
    testing::Values(
        CrossingCase{"SinNearPi", "sin(x)", nullptr, 3, 4, 3.1415901184082031, 0},
        CrossingCase{"RootOfTwo", "x^2-2", nullptr, 0, 2, 1.4142112731933594, 0},
        CrossingCase{"RootOfTwoEndsExchanged", "x^2-2", nullptr, 2, 0, 1.4142112731933594, 0},
        CrossingCase{"SinMeetsCos", "sin(x)", "cos(x)", 0, 1.5F, 0.78539943695068359, 0},
        // So steep that the difference at the middle is still about 38000.
        CrossingCase{"SteepLine", "10000000000*(x-1)", nullptr, 0, 2, 0.99999618530273438, 0}),
    CaseName{});

// ---------------------------------------------------------------------------
// Crossing: failures leave x as it was.

struct CrossingFailureCase {
  const char* name;
  const char* formula;
  const char* other;           // nullptr: the X axis
  std::int32_t otherArgument;  // passed as other; kKeepPartner passes the translated partner
  float a;
  float b;
};

constexpr std::int32_t kKeepPartner = -2;

class CrossingFails : public testing::TestWithParam<CrossingFailureCase> {};

TEST_P(CrossingFails, LeavesXUnchanged) {
  const CrossingFailureCase& c = GetParam();
  const std::int32_t translated = TranslateCrossing(c.formula, c.other);
  const std::int32_t other = c.otherArgument == kKeepPartner ? translated : c.otherArgument;
  float b = c.b;
  double x = kUntouched;
  EXPECT_FALSE(FindIntersection(0, other, c.a, b, x));
  EXPECT_EQ(x, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(
    Search, CrossingFails,
    testing::Values(
        CrossingFailureCase{"SinWithoutSignChange", "sin(x)", nullptr, kKeepPartner, 1, 2},
        CrossingFailureCase{"TwoCrossings", "x^2-1", nullptr, kKeepPartner, -2, 2},
        CrossingFailureCase{"BothEndsOnCrossings", "x*(x-1)", nullptr, kKeepPartner, 0, 1},
        CrossingFailureCase{"EqualEnds", "x", nullptr, kKeepPartner, 1, 1},
        CrossingFailureCase{"EqualEndsOnCrossing", "x", nullptr, kKeepPartner, 0, 0},
        // Slot 0 against slot 0: the difference is 0 at both ends.
        CrossingFailureCase{"FormulaAgainstItself", "sin(x)", nullptr, 1, 3, 4},
        CrossingFailureCase{"PoleAtFirstMiddle", "1/x", nullptr, kKeepPartner, -1, 1},
        // The sign changes across a pole or a jump, but nothing vanishes there.
        CrossingFailureCase{"TangentPole", "tg(x)", nullptr, kKeepPartner, 1, 2},
        CrossingFailureCase{"ReciprocalPole", "1/x", nullptr, kKeepPartner, -1, 2},
        CrossingFailureCase{"SignJump", "x/abs(x)", nullptr, kKeepPartner, -1, 2},
        CrossingFailureCase{"PoleOfTheDifference", "x", "x-1/x", kKeepPartner, -1, 2},
        CrossingFailureCase{"EndNotEvaluable", "ln(x)", nullptr, kKeepPartner, -1, 1},
        CrossingFailureCase{"PartnerNotEvaluable", "x", "ln(x)", kKeepPartner, -1, 1},
        CrossingFailureCase{"DifferenceOverflows", "17*10^307*x", "-17*10^307*x", kKeepPartner, -1,
                            1},
        CrossingFailureCase{"PartnerBeyondTable", "sin(x)", nullptr, 2, 3, 4},
        CrossingFailureCase{"NegativePartner", "sin(x)", nullptr, -1, 3, 4},
        CrossingFailureCase{"InfiniteEnd", "x", nullptr, kKeepPartner, -1,
                            std::numeric_limits<float>::infinity()}),
    CaseName{});

TEST(CrossingSlot, SlotBeyondTableFails) {
  Translate({"x"});
  float b = 1;
  double x = kUntouched;
  EXPECT_FALSE(FindIntersection(1, 0, -1, b, x));
  EXPECT_FALSE(FindIntersection(-1, 0, -1, b, x));
  EXPECT_EQ(x, kUntouched);
}

// The ends start as neighbouring singles around 200 + 2^-17: the body runs
// once and the halving stalls at once. The middle rounds onto 200, so the
// crossing lies a little nearer to 200 than to the other end; exactly between
// them, the end reached would be no nearer to zero than the other one.
TEST(CrossingLimits, NeighbouringEndsEndAtOnce) {
  Translate({"x-200.000005"});
  const float lower = 200;
  const float upper = std::nextafter(lower, 1000.0F);
  float b = upper;
  double x = kUntouched;
  ASSERT_TRUE(FindIntersection(0, 0, lower, b, x));
  EXPECT_GE(x, static_cast<double>(lower));
  EXPECT_LE(x, static_cast<double>(upper));
}

// ---------------------------------------------------------------------------
// CommaToDot.

struct CommaCase {
  const char* name;
  const char* text;
  const char* expected;
};

class CommaToDotCases : public testing::TestWithParam<CommaCase> {};

TEST_P(CommaToDotCases, ReplacesOnlyTheFirstComma) {
  EXPECT_EQ(CommaToDot(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Search, CommaToDotCases,
                         testing::Values(CommaCase{"DecimalComma", "1,5", "1.5"},
                                         CommaCase{"OnlyFirstComma", "1,5,5", "1.5,5"},
                                         CommaCase{"NoComma", "2", "2"},
                                         CommaCase{"PointKept", "1.5", "1.5"},
                                         CommaCase{"Empty", "", ""},
                                         CommaCase{"CommaAlone", ",", "."},
                                         CommaCase{"NegativeWithExponent", "-1,5E-05", "-1.5E-05"},
                                         CommaCase{"CyrillicAroundComma", "х,у", "х.у"}),
                         CaseName{});

}  // namespace

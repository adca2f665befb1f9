// Enclosures of single functions and operations at their tricky places:
// turning points and poles of the periodic functions, the ends of the
// inverse functions' domains, overflow, huge arguments, and the power
// rule's cases for a negative base.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "formula/tests/EnclosureTestSupport.h"

namespace F_mdl {
namespace {

using enclosure_testing::CheckInterval;
using enclosure_testing::Name;

// NaN as the default lets a row stop after any field and skip the bounds it has no numbers for.
constexpr double kNoCheck = std::numeric_limits<double>::quiet_NaN();
// Short names keep the table rows readable. kS means that CalcF succeeds on the whole interval, kN
// that it succeeds nowhere on it, and kM that the enclosure cannot promise either.
constexpr Surety kS = Surety::Surely;
constexpr Surety kM = Surety::Maybe;
constexpr Surety kN = Surety::SurelyNot;

// What continuity a case asks for: surely continuous, a pole or jump that
// must not be hidden (Maybe), or either (at the end of a domain an
// enclosure may well not know).
enum class Cont { kSmooth, kBreak, kEither };
constexpr Cont kSmooth = Cont::kSmooth;
// A break does not imply a failure. tg over [1.5, 1.6] is kS with kBreak: its pole pi/2 is no
// double, so CalcF gives a value at each double around it. 1/x over [-1, 1] is kM with kBreak, as
// its pole 0 is a double and CalcF fails there.
constexpr Cont kBreak = Cont::kBreak;
constexpr Cont kEither = Cont::kEither;

// One row of the table: a formula, an interval and what EncloseF must say about them. The bounds
// come last so that rows can leave them out.
struct Case {
  const char* name;
  const char* formula;
  double x0, x1;
  // Compared exactly, so a cautious Maybe fails where the row says kS or kN. The answer is about
  // CalcF, not the real function: sinh(710) is about 1.1e308 and would fit a double, yet hsin over
  // [710, 800] is kN.
  Surety defined;
  Cont continuous;
  // [holdLo, holdHi] must lie inside the enclosure; the enclosure inside
  // [withinLo, withinHi] (NaN: not checked).
  double holdLo = kNoCheck, holdHi = kNoCheck;
  // Set both or neither: only withinLo is tested for NaN, and a withinHi left at NaN would make
  // its comparison fail. The same goes for the hold pair.
  double withinLo = kNoCheck, withinHi = kNoCheck;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TrickyCases : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { InitF(0); }
};

// Tests each row twice: against the table's expectations, then against CalcF at sampled points.
// The second part finds values outside the enclosure that the hand-written bounds are too coarse
// to show.
TEST_P(TrickyCases, EnclosureKnowsTheFunction) {
  const Case& c = GetParam();
  SetF(0, c.formula);
  ASSERT_FALSE(GetFErr(0)) << c.formula;
  const FEnclosure e = EncloseF(0, c.x0, c.x1);
  EXPECT_EQ(e.defined, c.defined) << "defined is " << Name(e.defined);
  // Where nothing is defined, continuity and bounds describe no value, so neither is looked at.
  if (c.defined != kN) {
    if (c.continuous == kSmooth) {
      EXPECT_EQ(e.continuous, kS);
    } else if (c.continuous == kBreak) {
      EXPECT_EQ(e.continuous, kM);
    }
    // The hold range needs no exact ends, only numbers known to lie within the true range: for sin
    // over [1.5, 1.6] it is [0.9975, 1], whose upper end is reached at pi/2 and at neither end of
    // the interval.
    if (!std::isnan(c.holdLo)) {
      EXPECT_LE(e.lo, c.holdLo);
      EXPECT_GE(e.hi, c.holdHi);
    }
    // Guards against an enclosure that is right but says too little, such as [-1, 1] for every
    // sine.
    if (!std::isnan(c.withinLo)) {
      EXPECT_GE(e.lo, c.withinLo);
      EXPECT_LE(e.hi, c.withinHi);
    }
  }
  // A fixed seed, started anew for each row, so that a failure comes back on the next run and does
  // not depend on the other rows.
  std::mt19937 random(7);
  // Runs for kN rows as well. The result is empty when all 2000 samples agree, otherwise it
  // describes the disagreement.
  const std::string wrong = CheckInterval(random, 0, c.x0, c.x1, 2000);
  EXPECT_TRUE(wrong.empty()) << wrong;
}

// Many intervals straddle a limit. exp leaves the doubles near 709.78, so [709, 710] is kM and
// [710, 711] kN; 2^x does so at 1024. csc over [1e-310, 1e-305] is kM because 1/1e-310 overflows
// while 1/1e-305 fits. For a negative base the exponent counts as a fraction: 0,4 = 2/5 gives
// positive values, 0,6 = 3/5 negative ones, and 0,25 = 1/4 none, its denominator being even. With
// (0-2)^x the exponent varies through all these kinds, hence kM.
const Case kCases[] = {
    // the periodic functions: turning points, poles, huge arguments
    {"SinOverMaximum", "sin(x)", 1.5, 1.6, kS, kSmooth, 0.9975, 1.0, 0.99, 1.0},
    {"SinOverFullTurn", "sin(x)", 0.0, 7.0, kS, kSmooth, -1.0, 1.0, -1.0, 1.0},
    {"SinNarrowAtHugeArgument", "sin(x)", 1e15, 1e15 + 1.0, kS, kSmooth, kNoCheck, kNoCheck, -1, 1},
    {"SinAtHugePoint", "sin(x)", 1e300, 1e300, kS, kSmooth, kNoCheck, kNoCheck, -1.0, 1.0},
    {"CosOverMinimum", "cos(x)", 3.0, 3.3, kS, kSmooth, -1.0, -0.99, -1.0, -0.98},
    {"TgAcrossPole", "tg(x)", 1.5, 1.6, kS, kBreak, -1e16, 1e16},
    {"TgBetweenPoles", "tg(x)", -1.5, 1.5, kS, kSmooth, -14.1, 14.1, -14.2, 14.2},
    {"SecAcrossPole", "sec(x)", 1.5, 1.6, kS, kBreak, -1e3, 1e3},
    {"SecAtHugeArguments", "sec(x)", 1e300, 2e300, kS, kBreak},
    {"CscAcrossZero", "csc(x)", -0.1, 0.1, kM, kBreak},
    {"CscAcrossPi", "csc(x)", 3.0, 3.3, kS, kBreak},
    {"CscAtZero", "csc(x)", 0.0, 0.0, kN, kEither},
    {"CscAtTinyArguments", "csc(x)", 1e-310, 1e-305, kM, kBreak},
    {"CtgAcrossZero", "ctg(x)", -0.1, 0.1, kM, kBreak},
    {"CtgAcrossPi", "ctg(x)", 3.0, 3.3, kS, kBreak},
    // the inverse functions at the ends of their domains
    {"ArcSinInside", "arcsin(x)", -0.5, 0.5, kS, kSmooth, -0.52, 0.52, -0.53, 0.53},
    {"ArcSinReachingOne", "arcsin(x)", 0.9, 1.0, kM, kEither},
    {"ArcSinFromOne", "arcsin(x)", 1.0, 2.0, kN, kEither},
    {"ArcCosReachingMinusOne", "arccos(x)", -1.0, 0.0, kM, kEither},
    {"ArcTgAtHugeArguments", "arctg(x)", 1e300, 1.5e300, kS, kSmooth, kNoCheck, kNoCheck, 1.57,
     1.5708},
    {"ArcSecInTheGap", "arcsec(x)", -0.5, 0.5, kN, kEither},
    {"ArcSecFromOne", "arcsec(x)", 1.0, 2.0, kM, kEither},
    {"ArcSecWhereTheSquareOverflows", "arcsec(x)", 1e200, 1e201, kN, kEither},
    {"ArcSecAcrossTheGap", "arcsec(x)", -2.0, 2.0, kM, kEither},
    {"ArcCscPositive", "arccsc(x)", 2.0, 3.0, kS, kSmooth, 0.34, 0.52, 0.33, 0.53},
    {"ArcCtgAtHugeNegative", "arcctg(x)", -1e300, -1e299, kS, kSmooth, kNoCheck, kNoCheck, 3.14,
     3.1416},
    // the hyperbolic functions
    {"hSinOverflowing", "hsin(x)", 700.0, 800.0, kM, kEither},
    {"hSinBeyondOverflow", "hsin(x)", 710.0, 800.0, kN, kEither},
    {"hCosAroundZero", "hcos(x)", -1.0, 1.0, kS, kSmooth, 1.0, 1.54, 1.0 - 1e-14, 1.55},
    {"hCosNarrowAtZero", "hcos(x)", -1e-3, 1e-3, kS, kSmooth, 1.0, 1.0000005, 1.0 - 1e-14,
     1.000001},
    {"hSecNarrowAtZero", "hsec(x)", -1e-3, 1e-3, kS, kSmooth, 0.99999951, 1.0, 0.999999,
     1.0 + 1e-14},
    {"hCosToOverflow", "hcos(x)", 700.0, 720.0, kM, kEither},
    {"hTgWide", "htg(x)", -20.0, 20.0, kS, kSmooth, -0.99, 0.99, -1.0, 1.0},
    {"hSecWide", "hsec(x)", -20.0, 20.0, kS, kSmooth, 1e-8, 1.0, 0.0, 1.0 + 1e-14},
    {"hCscAcrossZero", "hcsc(x)", -1.0, 1.0, kM, kBreak},
    {"hCtgAcrossZero", "hctg(x)", -1.0, 1.0, kM, kBreak},
    {"hArcSinLargeNegative", "harcsin(x)", -1e9, -1e8, kM, kEither},
    {"hArcCosFromOne", "harccos(x)", 1.0, 2.0, kS, kSmooth, 0.0, 1.31},
    {"hArcCosBelowOne", "harccos(x)", 0.0, 0.9, kN, kEither},
    {"hArcTgToBothEnds", "harctg(x)", -1.0, 1.0, kM, kBreak},
    {"hArcSecFromZero", "harcsec(x)", 0.0, 1.0, kM, kEither},
    {"hArcSecToOne", "harcsec(x)", 0.5, 1.0, kS, kSmooth, 0.0, 1.31},
    {"hArcCscAcrossZero", "harccsc(x)", -1.0, 1.0, kM, kEither},
    {"hArcCtgOutside", "harcctg(x)", 2.0, 3.0, kS, kSmooth, 0.35, 0.55},
    {"hArcCtgInTheGap", "harcctg(x)", -0.5, 0.5, kN, kEither},
    // Abs, Ln, Lg, Exp, Sqr
    {"AbsAcrossZero", "abs(x)", -1.0, 2.0, kS, kSmooth, 0.0, 2.0, 0.0, 2.0},
    {"LnFromZero", "ln(x)", 0.0, 1.0, kM, kBreak},
    {"LnNegative", "ln(x)", -2.0, -1.0, kN, kEither},
    {"LgDownToTiny", "lg(x)", 1e-300, 1.0, kS, kSmooth, -300.0, 0.0, -300.1, 1e-15},
    {"ExpToOverflow", "exp(x)", 709.0, 710.0, kM, kEither},
    {"ExpBeyondOverflow", "exp(x)", 710.0, 711.0, kN, kEither},
    {"ExpFarNegative", "exp(x)", -1e6, -1e5, kS, kSmooth, 0.0, 0.0, 0.0, 1e-300},
    {"SqrDownToZero", "sqr(x)", -1.0, 0.0, kM, kEither},
    {"SqrNegative", "sqr(x)", -2.0, -1.0, kN, kEither},
    // division
    {"DivisionAcrossPole", "1/x", -1.0, 1.0, kM, kBreak},
    {"DivisionAtPole", "1/x", 0.0, 0.0, kN, kEither},
    {"EvenPoleInside", "1/(x-0,5)^2", 0.0, 1.0, kM, kBreak, 4.0, 1e6},
    {"ConstantFormula", "2+3", -1e6, 1e6, kS, kSmooth, 5.0, 5.0, 5.0, 5.0},
    // the power rule
    {"SquareAcrossZero", "x^2", -3.0, 2.0, kS, kSmooth, 0.0, 9.0, 0.0, 9.0},
    {"CubeAcrossZero", "x^3", -2.0, 2.0, kS, kSmooth, -8.0, 8.0, -8.01, 8.01},
    {"RootOfNegativeEvenDenominator", "x^0,5", -2.0, -1.0, kN, kEither},
    {"RootAcrossZero", "x^0,5", -1.0, 1.0, kM, kEither},
    {"ThreeHalvesOfNegative", "x^1,5", -2.0, -1.0, kN, kEither},
    {"QuarterOfNegative", "x^0,25", -2.0, -1.0, kN, kEither},
    {"CubeRootOfNegative", "x^(1/3)", -8.0, -1.0, kS, kSmooth, -1.99, -1.01, -2.01, -0.99},
    {"EvenNumeratorOddDenominator", "x^0,4", -1.0, -0.5, kS, kSmooth, 0.76, 0.99, 0.75, 1.01},
    {"OddNumeratorOddDenominator", "x^0,6", -1.0, -0.5, kS, kSmooth, -0.99, -0.67, -1.01, -0.65},
    {"NegativePowerAcrossZero", "x^(-1)", -1.0, 1.0, kM, kBreak},
    {"PowerOverflowing", "2^x", 1000.0, 1100.0, kM, kEither},
    {"PowerBeyondOverflow", "2^x", 1030.0, 1100.0, kN, kEither},
    {"NegativeBaseVaryingExponent", "(0-2)^x", 0.5, 0.7, kM, kEither},
    {"PowerOfItself", "x^x", 1.0, 2.0, kS, kSmooth, 1.0, 4.0},
    {"PowerOfItselfAcrossZero", "x^x", -1.0, 1.0, kM, kEither},
    {"LargePowerOverflowing", "x^40", 1e8, 1e9, kN, kEither},
};

INSTANTIATE_TEST_SUITE_P(Functions, TrickyCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           // gtest takes only letters, digits and underscores here and rejects
                           // duplicates, so a new row needs a name of its own in that form.
                           return std::string(row.param.name);
                         });

class EnclosureEntry : public ::testing::Test {
 protected:
  // The tests of this fixture fill slots 0 and 1; slots 5 and -1 serve as missing ones.
  void SetUp() override { InitF(1); }
};

// Three ways to have no formula: an index past the slots, a negative index, and a slot whose text
// failed to translate. All must give an answer rather than read a formula that is not there.
TEST_F(EnclosureEntry, MissingAndFailedSlotsAreSurelyUndefined) {
  EXPECT_EQ(EncloseF(5, 0.0, 1.0).defined, Surety::SurelyNot);
  EXPECT_EQ(EncloseF(-1, 0.0, 1.0).defined, Surety::SurelyNot);
  SetF(1, "sin(");
  // Without the translation error the last check would test an ordinary formula, so stop here.
  ASSERT_TRUE(GetFErr(1));
  EXPECT_EQ(EncloseF(1, 0.0, 1.0).defined, Surety::SurelyNot);
}

// Covers NaN at either end, infinite ends, and ends in the wrong order (2 before 1). The answer
// must be the one that claims nothing: Maybe, with unlimited bounds.
TEST_F(EnclosureEntry, NonFiniteEndsAreOnlyMaybe) {
  SetF(0, "1/x");
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [x0, x1] : {std::pair{kNaN, 1.0}, std::pair{0.0, kNaN}, std::pair{1.0, kInf},
                               std::pair{-kInf, kInf}, std::pair{2.0, 1.0}}) {
    const FEnclosure e = EncloseF(0, x0, x1);
    EXPECT_EQ(e.defined, Surety::Maybe) << x0 << " " << x1;
    // Only infinities pass these comparisons; a NaN bound makes them false and fails the test.
    EXPECT_TRUE(e.lo <= -kInf && e.hi >= kInf);
  }
}

// Over [-kMax, kMax] the width x1 - x0 overflows to infinity, so neither the enclosure nor the
// sampling may rely on it being finite. No bounds are stated; agreement with CalcF is all that is
// asked.
TEST_F(EnclosureEntry, TheWholeRangeOfDoublesIsEnclosed) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // One generator runs through all formulas and intervals, so adding or moving a formula changes
  // the points sampled after it.
  std::mt19937 random(3);
  for (const char* formula : {"x", "sin(x)*x^3", "tg(x)/x", "x^x", "exp(x)-ln(x)", "harccsc(x)",
                              "(0-2)^x", "arcsec(x)*hcos(x)"}) {
    SetF(0, formula);
    for (const auto& [x0, x1] : {std::pair{-kMax, kMax}, std::pair{0.0, kMax},
                                 std::pair{-kMax, -kMax}, std::pair{1e300, kMax}}) {
      const std::string wrong = CheckInterval(random, 0, x0, x1, 200);
      EXPECT_TRUE(wrong.empty()) << formula << ": " << wrong;
    }
  }
}

// With x0 == x1 there is nothing to be unsure of: the bounds must both equal CalcF's value with no
// widening, and a failure of CalcF must give SurelyNot, never Maybe.
TEST_F(EnclosureEntry, PointIntervalIsCalcFItself) {
  for (const char* formula : {"x^x", "hArcSin(x)*Sin(x)^3", "ArcSec(x)/Lg(x)", "x^0,6-Exp(x)"}) {
    SetF(0, formula);
    // The points reach both branches below: ArcSec(x)/Lg(x) fails at -2.5 through the logarithm
    // and at 0.7 through the arcsecant's gap, but has a value at 1.9.
    for (const double x : {-2.5, -0.3, 0.7, 1.9, 42.0}) {
      double y = 0.0;
      const FEnclosure e = EncloseF(0, x, x);
      if (CalcF(0, x, y)) {
        EXPECT_EQ(e.defined, Surety::Surely) << formula << " at " << x;
        EXPECT_EQ(e.lo, y) << formula << " at " << x;
        EXPECT_EQ(e.hi, y) << formula << " at " << x;
      } else {
        EXPECT_EQ(e.defined, Surety::SurelyNot) << formula << " at " << x;
      }
    }
  }
}

// Over a narrow interval an enclosure of a smooth function is narrow too: a
// line pen that subdivides to pixel rows needs it so.
class NarrowIntervals : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { InitF(0); }
};

// Measures how tight the enclosure is, where the tests above mostly ask whether it is right. Each
// formula must be defined and smooth at all the points below.
TEST_P(NarrowIntervals, GiveNarrowEnclosures) {
  SetF(0, GetParam());
  ASSERT_FALSE(GetFErr(0));
  // 0 is left out on purpose: x^(1/3) climbs from 0 to 1e-3 over [0, 1e-9], far beyond the width
  // allowed below.
  for (const double x : {-1.7, -0.4, 0.3, 0.9, 1.3, 2.2}) {
    const FEnclosure e = EncloseF(0, x, x + 1e-9);
    double y = 0.0;
    ASSERT_TRUE(CalcF(0, x, y)) << x;
    EXPECT_EQ(e.defined, Surety::Surely) << x;
    EXPECT_EQ(e.continuous, Surety::Surely) << x;
    // An interval of 1e-9 may grow about a thousandfold. sin(50*x), with slopes up to 50, truly
    // needs only 5e-8, which leaves room for the overestimate of interval arithmetic but not for a
    // fallback to [-1, 1].
    EXPECT_LE(e.hi - e.lo, 1e-6 * (1.0 + std::fabs(y))) << "at " << x;
  }
}

// The shifts and scales keep the arguments inside the domains at all six points: arcsin(x/3) sees
// at most about 0.73, and arcsec(x+3) at least 1.3. A new formula has to meet the same condition.
INSTANTIATE_TEST_SUITE_P(Smooth, NarrowIntervals,
                         ::testing::Values("sin(x)*cos(2*x)+exp(-x^2)", "x^3-2*x", "arcsin(x/3)",
                                           "arccos(x/3)", "htg(x)*hcos(x)", "ln(x^2+1)",
                                           "sqr(abs(x)+1)", "harcsin(x)", "x^0,6", "1/(x^2+1)",
                                           "sin(50*x)", "arcsec(x+3)", "harccsc(x+5)", "lg(x+2)",
                                           "2^x", "x^(1/3)"));

}  // namespace
}  // namespace F_mdl

// The evaluation machine on codes written straight into a slot: the worked
// traces, the byte classes, failures, and the limits of the fixed tables.
// Every evaluation is checked against the byte walk as well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using namespace evaluator_testing;

struct CodeCase {
  const char* name;
  std::vector<std::uint8_t> codes;
  std::vector<double> constants;
  double x;
  bool ok;
  double expected = 0.0;
  double tolerance = 0.0;  // 0: bit for bit
  int codeLen = -1;        // FCodeLen; by default the position of the last code
};

class CodeTest : public ::testing::TestWithParam<CodeCase> {
 protected:
  void SetUp() override { InitF(2); }
};

TEST_P(CodeTest, EvaluatesAsTheMachineDoes) {
  const CodeCase& c = GetParam();
  Load(1, c.codes, c.constants, c.codeLen);
  const Outcome out = CalcChecked(1, c.x);
  ASSERT_EQ(out.ok, c.ok) << Text(out) << "; " << Explain(1);
  if (!c.ok) {
    EXPECT_TRUE(SameBits(out.y, kUntouched)) << "a failure changed y";
  } else if (c.tolerance == 0.0) {
    EXPECT_TRUE(SameBits(out.y, c.expected)) << Text(out) << " instead of " << Text(c.expected);
  } else {
    EXPECT_NEAR(out.y, c.expected, c.tolerance);
  }
}

// Codes as numbers on purpose in the case tables: they pin the stored layout.
INSTANTIATE_TEST_SUITE_P(
    WorkedTraces, CodeTest,
    ::testing::Values(CodeCase{"TwoXPlusOneAtThree", {1, 38, 1}, {2, 1}, 3.0, true, 7.0},
                      CodeCase{"SinAtHalf", {35, 36, 75}, {}, 0.5, true, 0.479425538604203, 1e-15},
                      CodeCase{
                          "FourCosTwoXAtZero", {1, 35, 35, 1, 38, 76, 72}, {4, 2}, 0.0, true, 4.0}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    ByteClasses, CodeTest,
    ::testing::Values(
        CodeCase{"XAlone", {36}, {}, 2.5, true, 2.5}, CodeCase{"MinusX", {37}, {}, 2.5, true, -2.5},
        // Every level starts at 0, so -x is 0 - x, and x alone is 0 + x.
        CodeCase{"MinusXAtZeroIsPositiveZero", {37}, {}, 0.0, true, 0.0},
        CodeCase{"XAtMinusZeroIsPositiveZero", {36}, {}, -0.0, true, 0.0},
        CodeCase{"ConstantsInOrder", {1, 2, 3, 4}, {10, 4, 3, 2}, 0.0, true, 9.0},
        CodeCase{"StrictlyLeftToRight", {36, 1, 38}, {1}, 3.0, true, 12.0},
        CodeCase{"ZeroAndHighBytesAreSkipped", {36, 0, 104, 200, 255, 38}, {}, 3.0, true, 9.0},
        CodeCase{"ClosingCombinesByItsOperation", {1, 35, 36, 1, 73}, {12, 1}, 2.0, true, 4.0},
        // A function replaces the running value of its level.
        CodeCase{"FunctionReplacesTheRunningValue", {1, 35, 36, 75}, {5}, 0.0, true, 0.0},
        // The constant and variable classes take function codes too, on
        // the raw operand: sin of -0 is -0, where sin(0 + x) is +0.
        CodeCase{"FunctionOfXDirectly", {41}, {}, -0.0, true, -0.0},
        CodeCase{"FunctionOfBracketedX", {35, 36, 75}, {}, -0.0, true, 0.0},
        CodeCase{"FunctionOfConstantDirectly", {33}, {0}, 7.0, true, 1.0},
        CodeCase{"PowerOfLevelByX", {1, 40}, {2}, 10.0, true, 1024.0},
        CodeCase{"OneCodeWhenLengthIsZero", {36, 38}, {}, 3.0, true, 3.0, 0.0, 0},
        CodeCase{"UnclosedLevelsAreIgnored", {36, 35, 36}, {}, 2.0, true, 2.0}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    Failures, CodeTest,
    ::testing::Values(
        // The division by zero fails although 0 times anything is 0.
        CodeCase{"ZeroTimesReciprocalAtZero", {1, 35, 1, 39, 72}, {0, 1}, 0.0, false},
        CodeCase{"ZeroOverZero", {1, 4}, {0, 0}, 0.0, false},
        CodeCase{"ProductOverflows", {1, 3}, {1e200, 1e200}, 0.0, false},
        CodeCase{"ClosingAtLevelZero", {36, 70}, {}, 1.0, false},
        CodeCase{"ClosingFirst", {70, 35, 36}, {}, 1.0, false},
        // Values that are computed and then dropped still fail.
        CodeCase{"UnclosedLevelFails", {36, 35, 1, 4}, {1, 0}, 2.0, false},
        CodeCase{"ReplacedValueFails", {1, 39, 35, 36, 75}, {1}, 0.0, false},
        CodeCase{"ReplacedByFunctionOfXFails", {36, 39, 35, 36, 76}, {}, 0.0, false},
        // 1 divided by an overflowed bracket would be 0, but the bracket failed.
        CodeCase{"DivisionByFailedBracket", {1, 35, 36, 38, 73}, {1}, 1e200, false},
        CodeCase{
            "DivisionByFailedConstantBracket", {1, 35, 1, 3, 73}, {1, 1e200, 1e200}, 0.0, false},
        CodeCase{"DivisionByFailedFunction", {1, 35, 35, 36, 102, 73}, {1}, 800.0, false},
        CodeCase{"FunctionOutsideItsDomain", {35, 36, 100}, {}, -1.0, false},
        CodeCase{"RefusedPower", {1, 5}, {-4, 0.5}, 0.0, false},
        CodeCase{"InfiniteXAsFirstOperand", {36}, {}, kInf, false}),
    RowName{});

INSTANTIATE_TEST_SUITE_P(
    NotFailures, CodeTest,
    ::testing::Values(
        CodeCase{"UnderflowToZero", {1, 3}, {1e-200, 1e-200}, 0.0, true, 0.0},
        CodeCase{"UnderflowToSubnormal", {1, 4}, {1e-300, 1e10}, 0.0, true, 1e-310, 1e-322},
        // A step whose result is finite passes, even with x infinite.
        CodeCase{"OneOverInfiniteX", {1, 39}, {1}, kInf, true, 0.0}),
    RowName{});

class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override { InitF(2); }
};

TEST_F(EvaluatorTest, SlotsOutsideTheTableFailWithoutTouchingY) {
  for (const std::int32_t slot : {3, 255, 256, -1, 1000, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()}) {
    const Outcome out = Calc(slot, 1.0);
    EXPECT_FALSE(out.ok) << "slot " << slot;
    EXPECT_TRUE(SameBits(out.y, kUntouched)) << "slot " << slot;
  }
}

TEST_F(EvaluatorTest, ASlotJustDimensionedIsZero) {
  const Outcome out = CalcChecked(2, 5.0);
  EXPECT_TRUE(out.ok);
  EXPECT_TRUE(SameBits(out.y, 0.0));
}

TEST_F(EvaluatorTest, ATableDimensionedSmallerDropsTheSlotsBeyondIt) {
  Load(2, {36}, {});
  EXPECT_TRUE(Calc(2, 1.0).ok);
  InitF(0);
  EXPECT_FALSE(Calc(2, 1.0).ok);
  EXPECT_FALSE(Calc(1, 1.0).ok);
  EXPECT_TRUE(Calc(0, 1.0).ok);
}

TEST_F(EvaluatorTest, NothingCarriesOverFromOneCallToTheNext) {
  Load(0, {1, 39}, {1});  // 1/x
  const Outcome first = CalcChecked(0, 4.0);
  EXPECT_FALSE(CalcChecked(0, 0.0).ok);
  const Outcome again = CalcChecked(0, 4.0);
  EXPECT_TRUE(first.ok);
  EXPECT_TRUE(SameOutcome(first, again));
}

TEST_F(EvaluatorTest, XMayBeTheVariableThatReceivesTheValue) {
  Load(0, {36, 38}, {});  // x*x
  double x = 3.0;
  ASSERT_TRUE(CalcF(0, x, x));
  EXPECT_EQ(x, 9.0);
}

// Codes nested as deep as the code table allows: 100 levels, each opened,
// given x and closed by "+".
TEST_F(EvaluatorTest, NestingAsDeepAsTheCodeTableAllows) {
  std::vector<std::uint8_t> codes(100, kOpenCode);
  codes.push_back(XCode(kAdd));
  codes.insert(codes.end(), 100, CloseCode(kAdd));
  Load(0, codes, {});
  const Outcome out = CalcChecked(0, 1.5);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.y, 1.5);
}

// Each level combines x with the one below, so every closing needs the
// value of the enclosing level put aside: x+(x+(x+...)).
TEST_F(EvaluatorTest, DeepRightNestedSums) {
  std::vector<std::uint8_t> codes;
  for (int level = 0; level < 66; ++level) {
    codes.push_back(XCode(kAdd));
    codes.push_back(kOpenCode);
  }
  codes.push_back(XCode(kAdd));
  codes.insert(codes.end(), 66, CloseCode(kAdd));
  ASSERT_LE(codes.size(), kCodeSize);
  Load(0, codes, {});
  const Outcome out = CalcChecked(0, 0.25);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.y, 67 * 0.25);
}

TEST_F(EvaluatorTest, Level150OpensAndLevel151Fails) {
  Load(0, std::vector<std::uint8_t>(150, kOpenCode), {});
  EXPECT_TRUE(CalcChecked(0, 1.0).ok);
  Load(0, std::vector<std::uint8_t>(151, kOpenCode), {});
  EXPECT_FALSE(CalcChecked(0, 1.0).ok);
  Load(0, std::vector<std::uint8_t>(kCodeSize, kOpenCode), {});
  EXPECT_FALSE(CalcChecked(0, 1.0).ok);
}

TEST_F(EvaluatorTest, Constant100IsTheLastOneTheSlotHolds) {
  Load(0, std::vector<std::uint8_t>(kConstSize, kAdd), std::vector<double>(kConstSize, 1.0));
  const Outcome all = CalcChecked(0, 0.0);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.y, 101.0);
  Load(0, std::vector<std::uint8_t>(kConstSize + 1, kAdd), std::vector<double>(kConstSize, 1.0));
  EXPECT_FALSE(CalcChecked(0, 0.0).ok);
}

// A code length past the 201 positions of the table (left by a failed
// translation, or written by hand) is refused rather than read beyond.
TEST_F(EvaluatorTest, CodeLengthBeyondTheTableFails) {
  for (const int len : {200, 201, 255}) {
    Load(0, std::vector<std::uint8_t>(kCodeSize, XCode(kAdd)), {}, len);
    EXPECT_EQ(CalcChecked(0, 1.0).ok, len == 200) << "FCodeLen " << len;
  }
}

}  // namespace
}  // namespace F_mdl

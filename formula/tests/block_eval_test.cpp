// CalcFBlock must give, element by element, exactly what CalcF gives: the
// same values bit for bit, the same failures, and y left alone where an
// element fails; for translated formulas, random codes, any length, blocks
// that mix failing and working elements, and slots outside the table. Every
// comparison runs each copy of the block kernels that the processor has
// (plain and AVX2), since CalcFBlock would otherwise run only the widest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "formula/compiled/block/BlockRunner.h"
#include "formula/testing/KernelCopies.h"
#include "formula/tests/EvaluationSamples.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using namespace evaluator_testing;

// Elements of ys and ok past the end of xs, which must stay as they were.
constexpr std::size_t kTail = 3;

// The copies of the block kernels this processor runs.
std::vector<KernelCopy> RunnableCopies() {
  std::vector<KernelCopy> copies;
  for (const KernelCopy copy : {KernelCopy::kPlain, KernelCopy::kWide}) {
    if (CanRun(copy)) copies.push_back(copy);
  }
  return copies;
}

const char* NameOf(KernelCopy copy) { return copy == KernelCopy::kPlain ? "plain" : "AVX2"; }

// Puts back the copy CalcFBlock ran before.
class KernelCopyScope {
 public:
  explicit KernelCopyScope(KernelCopy copy) : before_(KernelCopyInUse()) {
    EXPECT_TRUE(UseKernelCopy(copy));
  }
  ~KernelCopyScope() { UseKernelCopy(before_); }
  KernelCopyScope(const KernelCopyScope&) = delete;
  KernelCopyScope& operator=(const KernelCopyScope&) = delete;

 private:
  KernelCopy before_;
};

// CalcFBlock over xs, with one copy of the kernels, against CalcF at every
// element; ys starts as kUntouched everywhere and ok as a pattern of both
// values. Returns the number of elements that failed.
std::size_t ExpectCopyMatches(KernelCopy copy, std::int32_t slot, const std::vector<double>& xs) {
  const KernelCopyScope scope(copy);
  std::vector<double> ys(xs.size() + kTail, kUntouched);
  // std::vector<bool> packs its bits; a span needs real bools.
  std::unique_ptr<bool[]> ok(new bool[xs.size() + kTail]);
  for (std::size_t i = 0; i < xs.size() + kTail; ++i) ok[i] = i % 3 == 0;
  CalcFBlock(slot, xs, ys, std::span<bool>(ok.get(), xs.size() + kTail));
  std::size_t failed = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const Outcome one = Calc(slot, xs[i]);
    const Outcome block{ok[i], ys[i]};
    failed += one.ok ? 0 : 1;
    if (!SameOutcome(block, one)) {
      ADD_FAILURE() << NameOf(copy) << " kernels, element " << i << " of " << xs.size()
                    << ", x = " << Text(xs[i]) << ": CalcFBlock gives " << Text(block) << ", CalcF "
                    << Text(one) << "; " << Explain(slot);
      return failed;
    }
  }
  for (std::size_t i = xs.size(); i < xs.size() + kTail; ++i) {
    EXPECT_TRUE(SameBits(ys[i], kUntouched)) << "ys[" << i << "] past the end was written";
    EXPECT_EQ(ok[i], i % 3 == 0) << "ok[" << i << "] past the end was written";
  }
  return failed;
}

// The same for every copy the processor runs; the number of elements that
// failed.
std::size_t ExpectBlockMatches(std::int32_t slot, const std::vector<double>& xs) {
  std::size_t failed = 0;
  for (const KernelCopy copy : RunnableCopies()) failed = ExpectCopyMatches(copy, slot, xs);
  return failed;
}

// A sweep of [-6, 6] with the troublesome abscissas of Points() spread
// through it, long enough for several blocks and a partial one.
std::vector<double> Sweep(std::size_t count) {
  std::vector<double> xs;
  xs.reserve(count);
  const std::vector<double>& special = Points();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 7 == 3) {
      xs.push_back(special[(i / 7) % special.size()]);
    } else {
      xs.push_back(-6.0 + 12.0 * static_cast<double>(i) / static_cast<double>(count));
    }
  }
  return xs;
}

class BlockFormulaTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(BlockFormulaTest, GivesWhatCalcFGives) {
  SCOPED_TRACE(GetParam());
  SetF(0, GetParam());
  ASSERT_FALSE(GetFErr(0)) << GetFErrText(0);
  ExpectBlockMatches(0, Points());
  ExpectBlockMatches(0, Sweep(1000));
}

struct FormulaNumber {
  std::string operator()(const ::testing::TestParamInfo<const char*>& row) const {
    return "Formula" + std::to_string(row.index);
  }
};

INSTANTIATE_TEST_SUITE_P(Formulas, BlockFormulaTest, ::testing::ValuesIn(kFormulas),
                         FormulaNumber{});

// Lengths around the block size, for a formula that fails at x = 0, below
// x = -1 and at every infinite or undefined x, so that blocks mix failing
// and working elements in every position.
class BlockLengthTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BlockLengthTest, EveryLengthGivesWhatCalcFGives) {
  InitF(0);
  SetF(0, "1/x+sqr(x+1)");
  ASSERT_FALSE(GetFErr(0));
  std::vector<double> xs = Sweep(GetParam());
  for (std::size_t i = 0; i < xs.size(); i += 5) xs[i] = 0.0;
  const std::size_t failed = ExpectBlockMatches(0, xs);
  if (xs.size() > 10) {
    EXPECT_GT(failed, 0u);
    EXPECT_LT(failed, xs.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BlockLengthTest,
                         ::testing::Values(0, 1, 2, 63, 127, 128, 129, 255, 256, 257, 1000, 10000));

TEST(BlockSlotTest, SlotOutsideTheTableFailsEverywhereAndLeavesYs) {
  InitF(1);
  SetF(0, "x");
  SetF(1, "x");
  for (const std::int32_t slot : {-1, 2, 255, 256, 1000, std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(slot);
    const std::size_t failed = ExpectBlockMatches(slot, Sweep(300));
    EXPECT_EQ(failed, 300u);
  }
}

// A square whose base lies beyond 2^511 is taken by the library's pow
// rather than as a product, whether its square is still finite (1e154,
// 1.34e154) or not (1.35e154); blocks that mix such bases with ordinary ones
// redo only those elements, for every kind of square and its post-step.
TEST(BlockSquareTest, LargeBasesAmongOrdinaryOnesGiveWhatCalcFGives) {
  std::vector<double> xs = Sweep(300);
  const double large[] = {1e154, -1e154, 1.34e154, -1.34e154, 1.35e154, 2.5e200};
  for (std::size_t i = 0; i < xs.size(); i += 13) xs[i] = large[(i / 13) % std::size(large)];
  for (const char* formula : {"x^2", "(x-1)^2", "x^2*3", "1/(x+1)^2", "2-(3*x)^2", "(x/2)^2+1",
                              "(x*x)^2", "1/(1/x)^2", "sin(x)^2+x^2", "x+abs(x)^2/x"}) {
    SCOPED_TRACE(formula);
    InitF(0);
    SetF(0, formula);
    ASSERT_FALSE(GetFErr(0)) << GetFErrText(0);
    ExpectBlockMatches(0, xs);
  }
}

// A value the code computes and then discards must be finite: 0 / x at
// x = 0 fails, though sin(1) replaces it; only those elements fail.
TEST(BlockCheckTest, DiscardedValueFailsOnlyWhereItHasNoValue) {
  InitF(0);
  Load(0, {39, 6}, {1.0});
  std::vector<double> xs = Sweep(300);
  for (std::size_t i = 0; i < xs.size(); i += 11) xs[i] = 0.0;
  const std::size_t failed = ExpectBlockMatches(0, xs);
  EXPECT_GT(failed, 0u);
  EXPECT_LT(failed, xs.size());
}

// Code that fails whatever x is (a closing bracket at level 0), handed to
// CalcF element by element.
TEST(BlockCheckTest, CodeThatAlwaysFailsFailsEverywhere) {
  InitF(0);
  Load(0, {36, 70}, {});
  EXPECT_EQ(ExpectBlockMatches(0, Sweep(200)), 200u);
}

// The runner keeps a plan per slot between calls: a plan must follow the
// slot it runs, whether the calls alternate between slots of the same shape
// or a slot is translated again between two calls. One copy of the kernels at a
// time, since another copy is planned afresh.
TEST(BlockPlanTest, FollowsTheSlotFromCallToCall) {
  const std::vector<double> xs = Sweep(300);
  for (const KernelCopy copy : RunnableCopies()) {
    SCOPED_TRACE(NameOf(copy));
    InitF(2);
    SetF(0, "2*x+1");
    SetF(1, "2*x+3");
    SetF(2, "3*x-1");
    for (const std::int32_t slot : {0, 1, 0, 2, 2, 1}) {
      SCOPED_TRACE(slot);
      ExpectCopyMatches(copy, slot, xs);
    }
    SetF(0, "2*x+5");
    ExpectCopyMatches(copy, 0, xs);
    SetF(0, "sin(x)/x");
    ExpectCopyMatches(copy, 0, xs);
    SetF(0, "sin(x)/x+1");
    ExpectCopyMatches(copy, 0, xs);
    Load(0, {36, 70}, {});
    EXPECT_EQ(ExpectCopyMatches(copy, 0, xs), xs.size());
    SetF(0, "2*x+1");
    ExpectCopyMatches(copy, 0, xs);
  }
}

TEST(BlockCodesTest, RandomCodesGiveWhatCalcFGives) {
  InitF(0);
  RandomCodes random(2025);
  const std::vector<double> sweep = Sweep(150);
  for (int program = 0; program < 4000; ++program) {
    const std::vector<std::uint8_t> codes = random.Codes();
    Load(0, codes, random.Constants(), random.CodeLen(codes.size()));
    ExpectBlockMatches(0, Points());
    ExpectBlockMatches(0, sweep);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(BlockCodesTest, ShortRandomCodesGiveWhatCalcFGives) {
  InitF(0);
  RandomCodes random(78);
  for (int program = 0; program < 20000; ++program) {
    std::vector<std::uint8_t> codes = random.Codes();
    codes.resize(std::min<std::size_t>(codes.size(), 1 + program % 12));
    Load(0, codes, random.Constants());
    ExpectBlockMatches(0, Points());
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace F_mdl

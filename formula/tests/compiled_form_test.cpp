// CalcF runs a compiled form of the byte code; it must give what the byte
// walk gives, bit for bit, failures included, for every formula and every
// x: translated formulas over all functions and shapes, and random codes
// written straight into a slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "formula/tests/EvaluationSamples.h"
#include "formula/tests/EvaluatorTestSupport.h"

namespace F_mdl {
namespace {

using namespace evaluator_testing;

class CompiledFormulaTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(CompiledFormulaTest, GivesWhatTheWalkGives) {
  SCOPED_TRACE(GetParam());
  SetF(0, GetParam());
  ASSERT_FALSE(GetFErr(0)) << GetFErrText(0);
  for (const double x : Points()) CalcChecked(0, x);
}

// Formula texts are no test names; number them (the failure message quotes
// the text through the codes).
struct FormulaNumber {
  std::string operator()(const ::testing::TestParamInfo<const char*>& row) const {
    return "Formula" + std::to_string(row.index);
  }
};

INSTANTIATE_TEST_SUITE_P(Formulas, CompiledFormulaTest, ::testing::ValuesIn(kFormulas),
                         FormulaNumber{});

TEST(CompiledCodesTest, RandomCodesGiveWhatTheWalkGives) {
  InitF(0);
  RandomCodes random(2024);
  int evaluated = 0;
  for (int program = 0; program < 4000; ++program) {
    const std::vector<std::uint8_t> codes = random.Codes();
    Load(0, codes, random.Constants(), random.CodeLen(codes.size()));
    for (const double x : Points()) {
      CalcChecked(0, x);
      ++evaluated;
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(evaluated, 0);
}

// Short random codes find the corner cases of folding and fusing faster.
TEST(CompiledCodesTest, ShortRandomCodesGiveWhatTheWalkGives) {
  InitF(0);
  RandomCodes random(77);
  for (int program = 0; program < 20000; ++program) {
    std::vector<std::uint8_t> codes = random.Codes();
    codes.resize(std::min<std::size_t>(codes.size(), 1 + program % 12));
    Load(0, codes, random.Constants());
    for (const double x : Points()) CalcChecked(0, x);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace F_mdl

// Enclosures of the random formulas that the window tests type: at random
// points of random intervals every value of CalcF lies inside, and no
// failure of CalcF falls under "surely defined".
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "formula/tests/EnclosureTestSupport.h"
#include "tests/FormulaGenerator.h"

namespace F_mdl {
namespace {

using enclosure_testing::CheckInterval;
using enclosure_testing::RandomInterval;

class GeneratedFormulas : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(GeneratedFormulas, CalcFLiesInsideTheEnclosure) {
  std::mt19937 random(GetParam());
  FormulaGenerator generator(random);
  int checked = 0;
  for (int formula = 0; formula < 300; ++formula) {
    const std::string text =
        (formula % 2 == 0 ? generator.WellFormed() : generator.Next()).toStdString();
    SetF(0, text);
    if (GetFErr(0)) {
      EXPECT_EQ(EncloseF(0, -1.0, 1.0).defined, Surety::SurelyNot) << text;
      continue;
    }
    ++checked;
    for (int interval = 0; interval < 12; ++interval) {
      double x0 = 0.0;
      double x1 = 0.0;
      RandomInterval(random, x0, x1);
      const std::string wrong = CheckInterval(random, 0, x0, x1, 12);
      ASSERT_TRUE(wrong.empty()) << "formula " << text << ": " << wrong;
    }
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedFormulas, ::testing::Range(1u, 65u));

}  // namespace
}  // namespace F_mdl

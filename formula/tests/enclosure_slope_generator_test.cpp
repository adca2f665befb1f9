// The derivative's enclosure against the random formulas that the window
// tests type: a central difference of CalcF at interior points of random
// intervals lies inside [dlo, dhi], up to the difference's own error, and
// the value part is EncloseF's.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "formula/tests/EnclosureTestSupport.h"
#include "tests/FormulaGenerator.h"

namespace F_mdl {
namespace {

using enclosure_testing::RandomInterval;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The central difference at x with step h and an estimate of its error:
// the spread of the differences with four steps up to h. The library's
// rounding makes CalcF a staircase at the scale of its ulps, and its
// differences vary erratically with the step where that matters; the
// truncation changes smoothly with the step and shows in the spread too.
// False where CalcF fails at one of the points.
bool Difference(double x, double h, double& d, double& error) {
  constexpr double kSteps[] = {1.0, 0.71, 0.43, 0.29};
  double lo = kInf;
  double hi = -kInf;
  double rounding = 0.0;
  for (const double k : kSteps) {
    // The abscissas as rounded, so that the step is the one taken.
    const double right = x + k * h;
    const double left = x - k * h;
    double up = 0.0;
    double down = 0.0;
    if (!(right > left) || !CalcF(0, right, up) || !CalcF(0, left, down)) return false;
    const double step = (up - down) / (right - left);
    if (k == 1.0) d = step;
    lo = std::min(lo, step);
    hi = std::max(hi, step);
    rounding = std::max(rounding, DBL_EPSILON * (std::fabs(up) + std::fabs(down)) / (right - left));
  }
  error = 16.0 * (hi - lo + rounding) + 64.0 * DBL_EPSILON * std::fabs(d);
  return std::isfinite(d) && std::isfinite(error);
}

class GeneratedSlopes : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { InitF(0); }
};

TEST_P(GeneratedSlopes, DifferencesLieInsideTheEnclosure) {
  std::mt19937 random(GetParam());
  FormulaGenerator generator(random);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int checked = 0;
  for (int formula = 0; formula < 300; ++formula) {
    const std::string text = generator.WellFormed().toStdString();
    SetF(0, text);
    if (GetFErr(0)) continue;
    for (int interval = 0; interval < 12; ++interval) {
      double x0 = 0.0;
      double x1 = 0.0;
      RandomInterval(random, x0, x1);
      const FSlope s = EncloseDF(0, x0, x1);
      // The value part is EncloseF's, bit for bit.
      const FEnclosure e = EncloseF(0, x0, x1);
      ASSERT_EQ(e.defined, s.defined) << text;
      ASSERT_EQ(e.continuous, s.continuous) << text;
      if (e.defined != Surety::SurelyNot) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(e.lo), std::bit_cast<std::uint64_t>(s.lo)) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(e.hi), std::bit_cast<std::uint64_t>(s.hi)) << text;
      }
      if (s.defined == Surety::SurelyNot || (s.dlo == -kInf && s.dhi == kInf)) continue;
      const double h = (x1 - x0) * 1e-4;
      // A step that small against x (or against 1, the size of what the
      // library's exponentials and sines work with near 0) measures the
      // rounding of the steps inside the formula, not its slope.
      if (h < 1e-7 * std::max(1.0, std::max(std::fabs(x0), std::fabs(x1)))) continue;
      for (int point = 0; point < 6; ++point) {
        const double x = x0 + 2.0 * h + (x1 - x0 - 4.0 * h) * unit(random);
        double d = 0.0;
        double error = 0.0;
        // Where the error is not small against the difference, it says
        // nothing of the derivative.
        if (!Difference(x, h, d, error) || error > 0.05 * std::fabs(d) + 1e-300) continue;
        ++checked;
        ASSERT_TRUE(d >= s.dlo - error && d <= s.dhi + error)
            << "formula " << text << " over [" << x0 << ", " << x1 << "]: the difference " << d
            << " (error " << error << ") at " << x << " lies outside [" << s.dlo << ", " << s.dhi
            << "]";
      }
    }
  }
  EXPECT_GT(checked, 200);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedSlopes, ::testing::Range(1u, 65u));

}  // namespace
}  // namespace F_mdl

// The points of interest of the engine's own formulas, where the derivative
// is enclosed with the value: a turn narrower than the samples of a column
// is found because the pieces around it cannot be proved monotone, and a
// steep monotone function is proved free of turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "search/PointsOfInterest.h"

namespace {

using points_of_interest::FindOwnPoints;
using points_of_interest::OwnPoints;
using points_of_interest::PieceFunction;
using points_of_interest::PointList;
using points_of_interest::SearchWindow;

constexpr double kRelative = 1e-10;
constexpr double kAbsoluteFloor = 1e-18;

// The slot as the window's search takes it, with or without its derivative.
class Slot final : public PieceFunction {
 public:
  Slot(std::int32_t slot, bool slopes) : slot_(slot), slopes_(slopes) {}
  F_mdl::FEnclosure Enclose(double x0, double x1) const override {
    return F_mdl::EncloseF(slot_, x0, x1);
  }
  bool Value(double x, double& y) const override { return F_mdl::CalcF(slot_, x, y); }
  F_mdl::FSlope EncloseSlope(double x0, double x1) const override {
    return slopes_ ? F_mdl::EncloseDF(slot_, x0, x1) : PieceFunction::EncloseSlope(x0, x1);
  }

 private:
  std::int32_t slot_;
  bool slopes_;
};

struct SlopeCase {
  std::string name;
  const char* formula;
  SearchWindow window;
  std::vector<double> zeros;
  std::vector<double> maxima;
  std::vector<double> minima;
  // How near x a point must be, relative to x.
  double relative = kRelative;
};

void ExpectAt(const PointList& found, const std::vector<double>& expected, double relative,
              const char* what) {
  ASSERT_FALSE(found.tooMany) << what;
  ASSERT_EQ(found.points.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(found.points[i].x, expected[i],
                std::max(relative * std::fabs(expected[i]), kAbsoluteFloor))
        << what << " " << i;
  }
}

class PointsBySlope : public testing::TestWithParam<SlopeCase> {
 protected:
  void SetUp() override { F_mdl::InitF(1); }
};

TEST_P(PointsBySlope, AreFoundAndProved) {
  const SlopeCase& c = GetParam();
  F_mdl::SetF(0, c.formula);
  ASSERT_FALSE(F_mdl::GetFErr(0)) << c.formula;
  const Slot f(0, true);
  const OwnPoints found = FindOwnPoints(f, c.window);
  ExpectAt(found.zeros, c.zeros, c.relative, "zeros");
  ExpectAt(found.maxima, c.maxima, c.relative, "maxima");
  ExpectAt(found.minima, c.minima, c.relative, "minima");
  EXPECT_FALSE(found.coarse);
}

constexpr SearchWindow kStartUp{-5.0, 5.0, -5.0, 5.0, 376};

std::vector<SlopeCase> SlopeCases() {
  const double r = 1.0 / std::sqrt(3.0);
  // A column of the start-up view is 10/376 wide: this bump's half-width is
  // a 300th of it, far between the samples of a quarter column.
  return {
      {"NarrowBump", "1/(1+((x-0.3)/0.0000886)^2)", kStartUp, {}, {0.3}, {}},
      // x - 2w arctg((x - 1)/w) falls between 1 - w and 1 + w only: a turn
      // pair a 300th of a column wide, on a line that hides it from samples.
      // Refined by values near 1, such sharp turns are placed to some 1e-8.
      {"NarrowTurnPair",
       "x-2*0.0000443*arctg((x-1)/0.0000443)",
       {-5.0, 5.0, 0.5, 1.5, 376},
       {},
       {1.0 - 0.0000443},
       {1.0 + 0.0000443},
       1e-7},
      // Both turns of x^3 - x, and its three zeros, inside one column.
      {"TurnPairInOneColumn",
       "x^3-x",
       {-1000.0, 1000.0, -1.0, 1.0, 376},
       {-1.0, 0.0, 1.0},
       {-r},
       {r}},
      {"SteepLine", "1000*x+sin(x)", kStartUp, {0.0}, {}, {}},
      {"SteepCubic", "x^3+x", {-1000.0, 1000.0, -1000.0, 1000.0, 376}, {0.0}, {}, {}},
      {"SteepExponential", "exp(10*x)-1", kStartUp, {0.0}, {}, {}},
  };
}

INSTANTIATE_TEST_SUITE_P(Formulas, PointsBySlope, testing::ValuesIn(SlopeCases()),
                         [](const testing::TestParamInfo<SlopeCase>& row) {
                           return row.param.name;
                         });

// Without the derivative a turn pair inside one column falls between the
// samples: what the enclosure of the derivative adds.
TEST(PointsBySlope, WithoutTheDerivativeATurnPairIsMissed) {
  F_mdl::InitF(1);
  for (const char* text : {"x^3-x", "x-2*0.0000443*arctg((x-1)/0.0000443)"}) {
    F_mdl::SetF(0, text);
    const SearchWindow window =
        text[1] == '^' ? SearchWindow{-1000.0, 1000.0, -1.0, 1.0, 376} : kStartUp;
    const OwnPoints found = FindOwnPoints(Slot(0, false), window);
    EXPECT_TRUE(found.maxima.points.empty()) << text;
    EXPECT_TRUE(found.minima.points.empty()) << text;
  }
}

}  // namespace

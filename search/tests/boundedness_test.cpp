// Whether a function is unbounded above or below on an interval: through
// translated formulas and the engine's enclosures, and over hand-made
// enclosures of closed forms, among them one that knows nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "search/Boundedness.h"

namespace {

using F_mdl::FEnclosure;
using F_mdl::Surety;
using Functions_Mdl::Unbounded;
using Functions_Mdl::UnboundedF;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Names every row of a case table after its name field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& row) const {
    return row.param.name;
  }
};

// ---------------------------------------------------------------------------
// Through the engine.

struct FormulaCase {
  const char* name;
  const char* formula;
  float a;
  float b;
  bool above;  // the side that is unbounded
  bool below;
};

class FormulaBounds : public testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaBounds, UnboundedWhereThereIsAPole) {
  const FormulaCase& c = GetParam();
  F_mdl::InitF(0);
  F_mdl::SetF(0, c.formula);
  ASSERT_FALSE(F_mdl::GetFErr(0)) << c.formula << ": " << F_mdl::GetFErrText(0);
  EXPECT_EQ(UnboundedF(0, true, c.a, c.b), c.above) << "above";
  EXPECT_EQ(UnboundedF(0, false, c.a, c.b), c.below) << "below";
}

INSTANTIATE_TEST_SUITE_P(
    Search, FormulaBounds,
    testing::Values(
        // Poles inside: the side each branch runs to.
        FormulaCase{"TangentAcrossItsPole", "Tg(x)", 1, 2, true, true},
        FormulaCase{"TangentAcrossItsPoleReversed", "Tg(x)", 2, 1, true, true},
        FormulaCase{"TangentOnANarrowIntervalAroundThePole", "Tg(x)", 1.5F, 1.6F, true, true},
        FormulaCase{"ManyTangentPoles", "Tg(x)", -100, 100, true, true},
        FormulaCase{"CosecantAcrossPi", "1/Sin(x)", 1, 6, true, true},
        FormulaCase{"ReciprocalAcrossZero", "1/x", -1, 1, true, true},
        FormulaCase{"EvenPoleRisesOnBothSides", "1/x^2", -1, 1, true, false},
        FormulaCase{"EvenPoleOffTheGrid", "-1/(x-0,5)^2+3", 0, 1, false, true},
        FormulaCase{"PoleWhoseNeighboursOverflow", "1/x^20", -1, 1, true, false},
        // Poles at an end, approached from inside.
        FormulaCase{"ReciprocalFromTheRightOfZero", "1/x", 0, 1, true, false},
        FormulaCase{"ReciprocalFromTheLeftOfZero", "1/x", 0, -1, false, true},
        // Bounded, however steep or however the enclosures look.
        FormulaCase{"Sine", "Sin(x)", 0, 3, false, false},
        FormulaCase{"TangentShortOfItsPole", "Tg(x)", 1, 1.5F, false, false},
        FormulaCase{"SteepLine", "1000*x", 0, 1, false, false},
        FormulaCase{"Exponential", "Exp(x)", 0, 20, false, false},
        FormulaCase{"ExponentialToItsOverflow", "Exp(x)", 0, 1000, false, false},
        FormulaCase{"RemovablePoint", "Sin(x)/x", -1, 1, false, false},
        FormulaCase{"ManyRemovablePoints", "Sin(x)/Sin(x)", -100, 100, false, false},
        FormulaCase{"Jump", "x/Abs(x)", -1, 1, false, false},
        // In doubles the logarithm ends at about -744,4, at the smallest
        // positive double, and its enclosure says so.
        FormulaCase{"LogarithmAtTheEndOfItsDomain", "Ln(x)", 0, 1, false, false},
        FormulaCase{"LogarithmAcrossTheEndOfItsDomain", "Ln(x)", -2, 2, false, false},
        FormulaCase{"OnePoint", "1/x", 0.5F, 0.5F, false, false},
        FormulaCase{"OnePointAtThePole", "1/x", 0, 0, false, false}),
    CaseName{});

TEST(FormulaBoundsSlot, SlotBeyondTheTableIsBounded) {
  F_mdl::InitF(0);
  F_mdl::SetF(0, "1/x");
  EXPECT_FALSE(UnboundedF(1, true, -1, 1));
  EXPECT_FALSE(UnboundedF(-1, true, -1, 1));
}

// ---------------------------------------------------------------------------
// Over hand-made enclosures.

// 1/(x - p), enclosed exactly; no value at p.
struct Reciprocal {
  double p;
  FEnclosure Enclose(double x0, double x1) const {
    if (x0 <= p && p <= x1) {
      const double lo = x1 == p ? -kInf : x0 == p ? 1 / (x1 - p) : -kInf;
      const double hi = x0 == p ? kInf : x1 == p ? 1 / (x0 - p) : kInf;
      return {lo, hi, x0 == x1 ? Surety::SurelyNot : Surety::Maybe, Surety::Maybe};
    }
    return {1 / (x1 - p), 1 / (x0 - p), Surety::Surely, Surety::Surely};
  }
  bool Value(double x, double& y) const {
    if (x == p) return false;
    y = 1 / (x - p);
    return true;
  }
};

// ln x, enclosed exactly; no value at 0 or below.
struct Logarithm {
  FEnclosure Enclose(double x0, double x1) const {
    if (x1 <= 0) return {0, 0, Surety::SurelyNot, Surety::Surely};
    return {x0 <= 0 ? -kInf : std::log(x0), std::log(x1), x0 <= 0 ? Surety::Maybe : Surety::Surely,
            Surety::Surely};
  }
  bool Value(double x, double& y) const {
    if (x <= 0) return false;
    y = std::log(x);
    return true;
  }
};

// An enclosure that knows nothing anywhere: only the values can show growth.
struct KnowsNothing {
  double (*f)(double);
  FEnclosure Enclose(double /*x0*/, double /*x1*/) const {
    return {-kInf, kInf, Surety::Maybe, Surety::Maybe};
  }
  bool Value(double x, double& y) const {
    y = f(x);
    return std::isfinite(y);
  }
};

double SteepLine(double x) { return 1000 * x; }
double SineOverX(double x) { return x == 0 ? kNaN : std::sin(x) / x; }
// Settles towards 1 like 1 - 1/ln(1/x): growth that dies away slowly.
double SlowlySettling(double x) { return x <= 0 ? kNaN : 1 + 1 / std::log(std::fabs(x) / 4); }

// The question over a closed form's Enclose and Value.
template <class F>
bool UnboundedOf(const F& f, bool above, double a, double b) {
  return Unbounded([&f](double x0, double x1) { return f.Enclose(x0, x1); },
                   [&f](double x, double& y) { return f.Value(x, y); }, above, a, b);
}

template <class F>
void ExpectSides(const F& f, double a, double b, bool above, bool below) {
  EXPECT_EQ(UnboundedOf(f, true, a, b), above) << "above on " << a << ".." << b;
  EXPECT_EQ(UnboundedOf(f, false, a, b), below) << "below on " << a << ".." << b;
}

TEST(HandMadeBounds, PoleInsideOrAtAnEnd) {
  ExpectSides(Reciprocal{0.3}, 0, 1, true, true);
  ExpectSides(Reciprocal{0.3}, 1, 0, true, true);
  ExpectSides(Reciprocal{0}, 0, 1, true, false);
  ExpectSides(Reciprocal{1}, 0, 1, false, true);
  ExpectSides(Reciprocal{1e6 + 0.1}, 1e6, 1e6 + 1, true, true);
  ExpectSides(Reciprocal{2}, 0, 1, false, false);
}

TEST(HandMadeBounds, LogarithmicGrowthIsUnbounded) {
  ExpectSides(Logarithm{}, 0, 1, false, true);
  ExpectSides(Logarithm{}, -1, 0, false, false);
}

TEST(HandMadeBounds, ValuesThatSettleAreBoundedWhateverTheEnclosure) {
  ExpectSides(KnowsNothing{SteepLine}, 0, 1, false, false);
  ExpectSides(KnowsNothing{SineOverX}, -1, 1, false, false);
  ExpectSides(KnowsNothing{SlowlySettling}, 0, 1, false, false);
}

TEST(HandMadeBounds, EndsWithoutAValueAreBounded) {
  const Reciprocal f{0};
  EXPECT_FALSE(UnboundedOf(f, true, kNaN, 1));
  EXPECT_FALSE(UnboundedOf(f, true, -kInf, kInf));
  constexpr double kLargest = std::numeric_limits<double>::max();
  EXPECT_FALSE(UnboundedOf(f, true, -kLargest, kLargest));  // ulps there are too coarse to halve
  const Logarithm g;
  EXPECT_FALSE(UnboundedOf(g, false, -2, -1));  // surely undefined
}

}  // namespace

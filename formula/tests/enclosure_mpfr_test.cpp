// The library functions' enclosures against the real functions, computed by
// MPFR with 200 bits: where the library is accurate at a point, the real
// value there lies in the enclosure too; and at the turning points of the
// periodic functions (real numbers, not doubles) the real value is inside,
// so that a turning point cannot be missed between two doubles sampled.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>

#include "formula/EncloseF.h"
#include "formula/F_mdl.h"
#include "formula/tests/EnclosureTestSupport.h"

namespace F_mdl {
namespace {

using enclosure_testing::Disagreement;
using enclosure_testing::RandomInterval;
using enclosure_testing::SamplePoint;

constexpr mpfr_prec_t kBits = 200;

// The real function behind a library function, on r in place.
using Real = void (*)(mpfr_t r);

void Reciprocal(mpfr_t r) { mpfr_ui_div(r, 1, r, MPFR_RNDN); }

struct Function {
  const char* word;
  Real real;
  bool periodic;  // turning points at multiples of pi/2
};

void HalfPiMinusAtan(mpfr_t r) {
  mpfr_t half;
  mpfr_init2(half, kBits);
  mpfr_const_pi(half, MPFR_RNDN);
  mpfr_div_ui(half, half, 2, MPFR_RNDN);
  mpfr_atan(r, r, MPFR_RNDN);
  mpfr_sub(r, half, r, MPFR_RNDN);
  mpfr_clear(half);
}

const Function kFunctionTable[] = {
    {"sin", [](mpfr_t r) { mpfr_sin(r, r, MPFR_RNDN); }, true},
    {"cos", [](mpfr_t r) { mpfr_cos(r, r, MPFR_RNDN); }, true},
    {"tg", [](mpfr_t r) { mpfr_tan(r, r, MPFR_RNDN); }, true},
    {"sec", [](mpfr_t r) { mpfr_sec(r, r, MPFR_RNDN); }, true},
    {"csc", [](mpfr_t r) { mpfr_csc(r, r, MPFR_RNDN); }, true},
    {"ctg", [](mpfr_t r) { mpfr_cot(r, r, MPFR_RNDN); }, true},
    {"arcsin", [](mpfr_t r) { mpfr_asin(r, r, MPFR_RNDN); }, false},
    {"arccos", [](mpfr_t r) { mpfr_acos(r, r, MPFR_RNDN); }, false},
    {"arctg", [](mpfr_t r) { mpfr_atan(r, r, MPFR_RNDN); }, false},
    {"arcsec",
     [](mpfr_t r) {
       Reciprocal(r);
       mpfr_acos(r, r, MPFR_RNDN);
     },
     false},
    {"arccsc",
     [](mpfr_t r) {
       Reciprocal(r);
       mpfr_asin(r, r, MPFR_RNDN);
     },
     false},
    {"arcctg", &HalfPiMinusAtan, false},
    {"hsin", [](mpfr_t r) { mpfr_sinh(r, r, MPFR_RNDN); }, false},
    {"hcos", [](mpfr_t r) { mpfr_cosh(r, r, MPFR_RNDN); }, false},
    {"htg", [](mpfr_t r) { mpfr_tanh(r, r, MPFR_RNDN); }, false},
    {"hsec", [](mpfr_t r) { mpfr_sech(r, r, MPFR_RNDN); }, false},
    {"hcsc", [](mpfr_t r) { mpfr_csch(r, r, MPFR_RNDN); }, false},
    {"hctg", [](mpfr_t r) { mpfr_coth(r, r, MPFR_RNDN); }, false},
    {"harcsin", [](mpfr_t r) { mpfr_asinh(r, r, MPFR_RNDN); }, false},
    {"harccos", [](mpfr_t r) { mpfr_acosh(r, r, MPFR_RNDN); }, false},
    {"harctg", [](mpfr_t r) { mpfr_atanh(r, r, MPFR_RNDN); }, false},
    {"harcsec",
     [](mpfr_t r) {
       Reciprocal(r);
       mpfr_acosh(r, r, MPFR_RNDN);
     },
     false},
    {"harccsc",
     [](mpfr_t r) {
       Reciprocal(r);
       mpfr_asinh(r, r, MPFR_RNDN);
     },
     false},
    {"harcctg",
     [](mpfr_t r) {
       Reciprocal(r);
       mpfr_atanh(r, r, MPFR_RNDN);
     },
     false},
    {"abs", [](mpfr_t r) { mpfr_abs(r, r, MPFR_RNDN); }, false},
    {"ln", [](mpfr_t r) { mpfr_log(r, r, MPFR_RNDN); }, false},
    {"lg", [](mpfr_t r) { mpfr_log10(r, r, MPFR_RNDN); }, false},
    {"exp", [](mpfr_t r) { mpfr_exp(r, r, MPFR_RNDN); }, false},
    {"sqr", [](mpfr_t r) { mpfr_sqrt(r, r, MPFR_RNDN); }, false},
};

void PrintTo(const Function& f, std::ostream* out) { *out << f.word; }

class AgainstMpfr : public ::testing::TestWithParam<Function> {
 protected:
  void SetUp() override {
    InitF(0);
    mpfr_init2(value_, kBits);
  }
  void TearDown() override { mpfr_clear(value_); }

  // The real function at the real number already in value_, as a double.
  double RealValue() {
    GetParam().real(value_);
    return mpfr_get_d(value_, MPFR_RNDN);
  }
  double RealAt(double x) {
    mpfr_set_d(value_, x, MPFR_RNDN);
    return RealValue();
  }
  // The real function at k * pi / 2.
  double RealAtQuarterTurn(double k) {
    mpfr_const_pi(value_, MPFR_RNDN);
    mpfr_mul_d(value_, value_, k / 2.0, MPFR_RNDN);
    return RealValue();
  }

  mpfr_t value_;
};

bool Inside(double v, const FEnclosure& e) {
  const double tolerance = 1e-9 * (1.0 + std::fabs(v));
  return e.lo - tolerance <= v && v <= e.hi + tolerance;
}

TEST_P(AgainstMpfr, RealValuesLieInTheEnclosure) {
  const Function& f = GetParam();
  SetF(0, std::string(f.word) + "(x)");
  ASSERT_FALSE(GetFErr(0));
  std::mt19937 random(11);
  int compared = 0;
  for (int interval = 0; interval < 400; ++interval) {
    double x0 = 0.0;
    double x1 = 0.0;
    RandomInterval(random, x0, x1);
    if (f.periodic && interval % 2 == 1) {
      // Every other interval of a periodic function holds a quarter turn.
      std::uniform_real_distribution<double> unit(0.0, 1.0);
      const double turn = std::round(-1e4 + 2e4 * unit(random)) * std::acos(-1.0) / 2.0;
      const double width = std::pow(10.0, -12.0 + 12.0 * unit(random));
      x0 = turn - width * unit(random);
      x1 = x0 + width;
    }
    const FEnclosure e = EncloseF(0, x0, x1);
    for (int i = 0; i < 24; ++i) {
      const double x = SamplePoint(random, x0, x1, i);
      const std::string wrong = Disagreement(0, x0, x1, e, x);
      ASSERT_TRUE(wrong.empty()) << f.word << ": " << wrong;
      double y = 0.0;
      if (!CalcF(0, x, y)) continue;
      const double real = RealAt(x);
      // Where the library itself is far from the real function (its
      // cancellations) the enclosure follows the library.
      if (!std::isfinite(real) || std::fabs(real - y) > 1e-10 * (1.0 + std::fabs(real))) continue;
      ++compared;
      ASSERT_TRUE(Inside(real, e)) << f.word << " at " << x << ": real " << real << " outside ["
                                   << e.lo << ", " << e.hi << "] over [" << x0 << ", " << x1 << "]";
    }
    if (!f.periodic || e.defined == Surety::SurelyNot) continue;
    const double first = std::ceil(x0 / (std::acos(-1.0) / 2.0));
    const double last = std::floor(x1 / (std::acos(-1.0) / 2.0));
    if (last - first > 8.0) continue;
    const int turns = static_cast<int>(last - first);
    for (int j = 0; j <= turns; ++j) {
      const double k = first + j;
      if (k == 0.0) continue;  // 0 itself is a double, sampled above if inside
      const double real = RealAtQuarterTurn(k);
      if (!std::isfinite(real) || std::fabs(real) > 1e15) continue;
      ASSERT_TRUE(Inside(real, e)) << f.word << " at " << k << " * pi / 2: real " << real
                                   << " outside [" << e.lo << ", " << e.hi << "]";
    }
  }
  EXPECT_GT(compared, 100) << f.word;
}

INSTANTIATE_TEST_SUITE_P(Library, AgainstMpfr, ::testing::ValuesIn(kFunctionTable),
                         [](const ::testing::TestParamInfo<Function>& row) {
                           return std::string(row.param.word);
                         });

}  // namespace
}  // namespace F_mdl

// The power rule, its single-precision gate and the sign of an admitted
// power of a negative base.
#include "formula/machine/PowerRule.h"

#include <bit>
#include <cmath>

#include "formula/machine/FunctionLibrary.h"

namespace F_mdl {

namespace {

// TestPow reads an exponent as a "short decimal" when its fractional part
// becomes integral within this many multiplications by ten.
constexpr int kShortDecimalPasses = 7;

// Multiplies f (finite, >= 0) by ten in single precision until it is
// integral and returns the number of passes. It always ends: from 2^23 on
// every single is integral, and a zero ends after one pass.
int ShiftDecimals(float& f) {
  int passes = 0;
  do {
    f = f * 10.0f;
    ++passes;
  } while (std::floor(f) < f);
  return passes;
}

bool LastDigitEven(float integral) {
  const int digit = static_cast<int>(std::fmod(integral, 10.0f));
  return digit % 2 == 0;
}

constexpr float kInt32Low = -2147483648.0f;  // -2^31
constexpr float kInt32End = 2147483648.0f;   // 2^31, first value past the range

}  // namespace

bool TestPow(float e) {
  // A NaN or infinite exponent would never end the digit loop.
  if (!std::isfinite(e)) return false;
  float f = e - std::floor(e);
  if (ShiftDecimals(f) <= kShortDecimalPasses) return LastDigitEven(f);

  const float r = 1.0f / e;
  if (!std::isfinite(r)) return false;  // the reciprocal overflows
  float g = r - std::floor(r);
  if (g == 0.0f) {
    if (r < kInt32Low || r >= kInt32End) return false;
    const auto m = static_cast<std::int32_t>(r);
    return m % 2 > 0;  // the remainder takes the sign of m: -3 gives false
  }
  if (ShiftDecimals(g) > kShortDecimalPasses) return true;
  return !LastDigitEven(g);  // the opposite sense of the short-decimal case
}

namespace {

// Reals that round to a positive, non-integral single s: [lo, hi], or
// (lo, hi) when a tie rounds away from s (ties go to the even mantissa).
struct RoundingInterval {
  double lo = 0.0;
  double hi = 0.0;
  bool closed = false;
};

RoundingInterval IntervalOf(float s) {
  const float below = std::nextafter(s, 0.0f);
  const float above = std::nextafter(s, 2.0f * s);
  RoundingInterval interval;
  // Sums of two neighbouring singles are exact in double, and so are halves.
  interval.lo = (static_cast<double>(s) + below) / 2.0;
  interval.hi = (static_cast<double>(s) + above) / 2.0;
  interval.closed = (std::bit_cast<std::uint32_t>(s) & 1u) == 0;
  return interval;
}

enum class Place { kBelow, kInside, kAbove };

// Where p/q lies against [lo, hi]. lo and hi carry at most 25 significant
// bits and q stays below 2^26, so lo*q and hi*q are exact doubles.
Place PlaceOf(std::int64_t p, std::int64_t q, const RoundingInterval& in) {
  const auto num = static_cast<double>(p);
  const auto den = static_cast<double>(q);
  const double low = in.lo * den;
  const double high = in.hi * den;
  if (num < low || (num == low && !in.closed)) return Place::kBelow;
  if (num > high || (num == high && !in.closed)) return Place::kAbove;
  return Place::kInside;
}

// The largest k >= 1 (k <= limit) for which (a + k*c)/(b + k*d) still lies
// on the given side; the estimate from the bounds is corrected by exact tests.
std::int64_t LargestStep(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, Place side,
                         const RoundingInterval& in, std::int64_t limit) {
  const double edge = side == Place::kBelow ? in.lo : in.hi;
  const double gain = static_cast<double>(c) - edge * static_cast<double>(d);
  const double room = edge * static_cast<double>(b) - static_cast<double>(a);
  double estimate = gain != 0.0 ? room / gain : 1.0;
  if (!(estimate >= 1.0)) estimate = 1.0;
  std::int64_t k =
      estimate >= static_cast<double>(limit) ? limit : static_cast<std::int64_t>(estimate);
  while (k > 1 && PlaceOf(a + k * c, b + k * d, in) != side) --k;
  while (k < limit && PlaceOf(a + (k + 1) * c, b + (k + 1) * d, in) == side) ++k;
  return k;
}

}  // namespace

bool SimplestFraction(float s, std::int64_t& p, std::int64_t& q) {
  constexpr float kLargestWhole = 4611686018427387904.0f;  // 2^62
  if (!std::isfinite(s)) return false;
  const float magnitude = std::fabs(s);
  const std::int64_t sign = s < 0.0f ? -1 : 1;
  if (std::floor(magnitude) >= magnitude) {
    // An integral single stands for itself.
    if (magnitude >= kLargestWhole) return false;
    p = sign * static_cast<std::int64_t>(magnitude);
    q = 1;
    return true;
  }

  // No integer rounds to a non-integral single, so the interval lies
  // strictly between whole and whole + 1; search its fractional part.
  RoundingInterval in = IntervalOf(magnitude);
  const double whole = std::floor(in.lo);
  in.lo -= whole;
  in.hi -= whole;

  // Stern-Brocot descent from 0/1 and 1/1, taking each run of steps in
  // one direction at once.
  std::int64_t leftP = 0, leftQ = 1, rightP = 1, rightQ = 1;
  for (;;) {
    const std::int64_t midP = leftP + rightP;
    const std::int64_t midQ = leftQ + rightQ;
    if (midQ > kMaxFractionDenominator) return false;
    const Place place = PlaceOf(midP, midQ, in);
    if (place == Place::kInside) {
      p = sign * (static_cast<std::int64_t>(whole) * midQ + midP);
      q = midQ;
      return true;
    }
    if (place == Place::kBelow) {
      const std::int64_t limit = (kMaxFractionDenominator - leftQ) / rightQ + 1;
      const std::int64_t k = LargestStep(leftP, leftQ, rightP, rightQ, place, in, limit);
      leftP += k * rightP;
      leftQ += k * rightQ;
    } else {
      const std::int64_t limit = (kMaxFractionDenominator - rightQ) / leftQ + 1;
      const std::int64_t k = LargestStep(rightP, rightQ, leftP, leftQ, place, in, limit);
      rightP += k * leftP;
      rightQ += k * leftQ;
    }
  }
}

double NegativeBaseSign(float e) {
  std::int64_t p = 0;
  std::int64_t q = 1;
  if (!SimplestFraction(e, p, q)) return -1.0;
  // An even denominator asks for an even root of a negative number.
  if (q % 2 == 0) return 0.0;
  return p % 2 == 0 ? 1.0 : -1.0;
}

double PowerRule(double b, double e) {
  if (!IsFinite(b) || !IsFinite(e)) return kNoValue;
  if (e == 2.0) return Square(b);
  if (b >= 0.0 || std::floor(e) >= e) return std::pow(b, e);
  // A non-integral double lies below 2^52, well inside the single range.
  const auto single = static_cast<float>(e);
  if (!TestPow(single)) return kNoValue;
  const double sign = NegativeBaseSign(single);
  if (sign == 0.0) return kNoValue;
  return sign * std::pow(-b, e);
}

namespace {

// Read through a volatile so that the compiler keeps the library's pow for
// the bases whose square has no double value.
const volatile double kTwo = 2.0;

}  // namespace

double SquareByPow(double b) { return std::pow(b, kTwo); }

ExponentPlan PlanExponent(double e) {
  ExponentPlan plan;
  if (e == 2.0) {
    plan.kind = ExponentPlan::Kind::kSquare;
  } else if (std::floor(e) >= e) {
    plan.kind = ExponentPlan::Kind::kIntegral;
  } else {
    plan.kind = ExponentPlan::Kind::kFractional;
    const auto single = static_cast<float>(e);
    if (TestPow(single)) {
      const double sign = NegativeBaseSign(single);
      plan.admitted = sign != 0.0;
      if (plan.admitted) plan.sign = sign;
    }
  }
  return plan;
}

double PowerByPlan(double b, double e, const ExponentPlan& plan) {
  using Kind = ExponentPlan::Kind;
  switch (plan.kind) {
    case Kind::kSquare:
      return Square(b);  // a non-finite b stays non-finite
    case Kind::kIntegral:
      return PlannedPower<Kind::kIntegral, 0>(b, e);
    case Kind::kFractional:
      if (!plan.admitted) return PlannedPower<Kind::kFractional, 0>(b, e);
      if (plan.sign > 0.0) return PlannedPower<Kind::kFractional, 1>(b, e);
      return PlannedPower<Kind::kFractional, -1>(b, e);
  }
  return kNoValue;
}

}  // namespace F_mdl

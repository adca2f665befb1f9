// The power "^" (operation code 5): the math library's pow for a base >= 0
// or an integral exponent; for a negative base with a non-integral exponent
// the decimal-digit test TestPow decides whether the power may have a value,
// and an even denominator of the exponent's fraction takes it away again.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "formula/machine/FunctionLibrary.h"

namespace F_mdl {

// The gate for a negative base, in single precision: true when the exponent
// e is admitted. Only ever asked about a non-integral exponent.
bool TestPow(float e);

// The simplest fraction p/q (smallest denominator q, at most
// kMaxFractionDenominator) whose rounding to single precision is s. False
// when every such fraction has a larger denominator.
inline constexpr std::int64_t kMaxFractionDenominator = std::int64_t{1} << 24;
bool SimplestFraction(float s, std::int64_t& p, std::int64_t& q);

// The sign that a power of a negative base takes once the gate admits it,
// with the exponent read as the simplest fraction p/q: 0 when q is even (the
// power has no value), +1 for an odd q and an even p, -1 for an odd q and an
// odd p, and -1 also when no such fraction can be recovered.
double NegativeBaseSign(float e);

// b raised to e; a non-finite value when the power has none (refused by the
// gate, an even denominator, 0 to a negative power, overflow, or a
// non-finite operand).
double PowerRule(double b, double e);

// pow(b, 2) from the math library.
double SquareByPow(double b);

namespace square_detail {

// Bases whose square stays within the double range: |b| < 2^511.
inline constexpr std::uint64_t kLargestSquaredExponent = 1023 + 510;

// True when b*b is finite. The IEEE product is the correctly rounded square,
// while the library's pow(b, 2) may miss by one ulp near a rounding midpoint;
// so squares are taken as products, and pow serves only the overflowing and
// undefined bases, where both agree anyway.
inline bool SquareIsSafe(double b) {
  const auto bits = std::bit_cast<std::uint64_t>(b);
  const std::uint64_t exponent = (bits >> 52) & 0x7FF;
  return exponent <= kLargestSquaredExponent;
}

}  // namespace square_detail

// b squared, correctly rounded; a non-finite value when the square overflows.
inline double Square(double b) {
  const double r = b * b;
  if (square_detail::SquareIsSafe(b)) return r;
  return SquareByPow(b);
}

// The power rule for one exponent fixed in advance (a constant of the
// formula): what PowerRule would do with it, decided once.
struct ExponentPlan {
  enum class Kind : std::uint8_t {
    kSquare,      // exactly 2: Square(b)
    kIntegral,    // pow(b, e) for every base
    kFractional,  // pow(b, e) for b >= 0; a negative base as admitted below
  };
  Kind kind = Kind::kIntegral;
  bool admitted = false;  // kFractional: a negative base has a value
  double sign = -1.0;     // kFractional and admitted: NegativeBaseSign(e)
};
ExponentPlan PlanExponent(double e);

// PowerRule(b, e) for an integral or fractional e planned in advance. Sign:
// the plan's sign for an admitted negative base, 0 when it has no value.
template <ExponentPlan::Kind Kind, int Sign>
double PlannedPower(double b, double e) {
  if (!IsFinite(b)) return kNoValue;
  if constexpr (Kind == ExponentPlan::Kind::kIntegral) {
    return std::pow(b, e);
  } else {
    if (b >= 0.0) return std::pow(b, e);
    if constexpr (Sign == 0) {
      return kNoValue;
    } else {
      return static_cast<double>(Sign) * std::pow(-b, e);
    }
  }
}

// PowerRule(b, e) for a finite e planned by PlanExponent(e).
double PowerByPlan(double b, double e, const ExponentPlan& plan);

}  // namespace F_mdl

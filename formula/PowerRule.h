// The power "^" (operation code 5): the math library's pow for a base >= 0
// or an integral exponent; for a negative base with a non-integral exponent
// the decimal-digit test TestPow decides whether the power has a value.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace F_mdl {

// The gate for a negative base, in single precision: true when the exponent
// e is admitted. Only ever asked about a non-integral exponent.
bool TestPow(float e);

// The simplest fraction p/q (smallest denominator q, at most
// kMaxFractionDenominator) whose rounding to single precision is s. False
// when every such fraction has a larger denominator.
inline constexpr std::int64_t kMaxFractionDenominator = std::int64_t{1} << 24;
bool SimplestFraction(float s, std::int64_t& p, std::int64_t& q);

// The sign that an admitted power of a negative base takes: +1 when the
// exponent, read as the simplest fraction p/q with odd q, has an even p;
// -1 otherwise (also when no such fraction can be recovered).
double NegativeBaseSign(float e);

// b raised to e; a non-finite value when the power has none (refused by the
// gate, 0 to a negative power, overflow, or a non-finite operand).
double PowerRule(double b, double e);

// pow(b, 2) from the math library.
double SquareByPow(double b);

namespace square_detail {

// glibc documents pow's accuracy in parts: exp errs by at most 0.5 + 1.11/128
// ulp plus 1.555 * 2^-66 of polynomial error, that is by less than 0.0089
// ulp before its one final rounding, and the logarithm feeding it is off by
// at most 1.5 * 2^-68 relative, which becomes |y*log(x)| * 1.5 * 2^-15 ulp.
// So for y = 2 pow's result before rounding lies within
//   0.00912 ulp of the exact square for 2^-4 <= |b| < 2^4 (|2*log(b)| < 5.6),
//   0.0110 ulp of it for 2^-32 <= |b| < 2^32 (|2*log(b)| < 44.4),
// and when the exact square is farther than that from a midpoint between
// two doubles, pow rounds it to the nearest double, which is b*b. The
// margins below lie above these bounds. (Measured on glibc 2.36, pow and
// b*b differ only within 0.008 ulp of a midpoint.)
inline constexpr std::uint64_t kLowestExponent = 1023 - 32;  // |b| >= 2^-32
inline constexpr std::uint64_t kExponentSpan = 63;           // |b| < 2^32
inline constexpr std::uint64_t kNearLowestExponent = 1023 - 4;  // |b| >= 2^-4
inline constexpr std::uint64_t kNearExponentSpan = 7;           // |b| < 2^4
// 0.013 and 0.0095 of an ulp, in units of 2^-64 ulp.
inline constexpr std::uint64_t kMidpointMargin = 239807672958224160u;
inline constexpr std::uint64_t kNearMidpointMargin = 175244068700240736u;
inline constexpr std::uint64_t kHalfUlp = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kMantissaMask = 0x000FFFFFFFFFFFFFu;
inline constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
inline constexpr int kMantissaBits = 52;
// Mantissas from here on square to 2^105 or more (ceil(2^52.5)).
inline constexpr std::uint64_t kLongSquare = 6369051672525773u;

// True when b*b is certainly what pow(b, 2) returns. With m the 53-bit
// mantissa of b, m*m has 105 or 106 bits and b*b keeps the top 53; the bits
// it drops, read as a fraction of the last kept bit, say how far the exact
// square lies from the midpoint.
inline bool SquareIsSafe(double b) {
  const auto bits = std::bit_cast<std::uint64_t>(b);
  const std::uint64_t exponent = (bits >> kMantissaBits) & 0x7FF;
  if (exponent - kLowestExponent > kExponentSpan) return false;
  const std::uint64_t m = (bits & kMantissaMask) | kHiddenBit;
  // Only the low 64 bits of m*m are needed; they wrap harmlessly.
  const int dropped = m >= kLongSquare ? kMantissaBits + 1 : kMantissaBits;
  const std::uint64_t fraction = (m * m) << (64 - dropped);
  const std::uint64_t margin =
      exponent - kNearLowestExponent <= kNearExponentSpan ? kNearMidpointMargin : kMidpointMargin;
  return fraction - (kHalfUlp - margin) > 2 * margin;
}

}  // namespace square_detail

// pow(b, 2), bit for bit as the math library computes it.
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
    kFractional,  // pow(b, e) for b >= 0; a negative base as the gate decides
  };
  Kind kind = Kind::kIntegral;
  bool admitted = false;  // kFractional: the gate's answer for a negative base
  double sign = -1.0;     // kFractional and admitted: NegativeBaseSign(e)
};
ExponentPlan PlanExponent(double e);

// PowerRule(b, e) for a finite e planned by PlanExponent(e).
double PowerByPlan(double b, double e, const ExponentPlan& plan);

}  // namespace F_mdl

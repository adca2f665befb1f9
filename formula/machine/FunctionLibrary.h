// The 29 named functions of the formula language (operations kFirstFunction
// to kLastFunction).
// Each is built from the math library's primitives in one fixed form; the
// form decides the rounding and the points where a function has no value.
// A function without a value returns a non-finite double (never throws,
// never clamps), and a non-finite argument always gives a non-finite result,
// so a failure can travel through the rest of an evaluation and be caught
// once at its end. Intermediate infinities and NaNs mostly carry through by
// themselves; the explicit tests stand where a later step would turn them
// back into a finite number (arctan of an infinity, 2 divided by an
// infinity, exp of -infinity). All of it is inline: the evaluator calls
// these in its inner loop.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "formula/ByteCode.h"

namespace F_mdl {

// What an operation yields when it has no value.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

inline bool IsFinite(double v) { return std::isfinite(v); }

namespace library {

namespace detail {

// pi/2 as 2*arctan(1) and ln(10), computed when the program starts.
inline const double kHalfPi = 2.0 * std::atan(1.0);
inline const double kLn10 = std::log(10.0);

inline double Sgn(double v) {
  if (v > 0.0) return 1.0;
  if (v < 0.0) return -1.0;
  return 0.0;
}

// arctan(q), or no value when the quotient fed to it already failed.
inline double ArcTanOf(double q) { return IsFinite(q) ? std::atan(q) : kNoValue; }

// sgn(v) / sqrt(v*v - 1), shared by ArcSec and ArcCsc; an overflowing v*v
// fails instead of letting the quotient drop to 0.
inline double SecantQuotient(double v) {
  const double square = v * v;
  if (!IsFinite(square)) return kNoValue;
  return Sgn(v) / std::sqrt(square - 1.0);
}

// exp(v) and exp(-v); false when either overflows (or v is not finite).
inline bool ExpPair(double v, double& up, double& down) {
  up = std::exp(v);
  down = std::exp(-v);
  return IsFinite(up) && IsFinite(down);
}

}  // namespace detail

inline double Sin(double v) { return std::sin(v); }
inline double Cos(double v) { return std::cos(v); }
inline double Tg(double v) { return std::tan(v); }

// Reciprocals of cos, sin and tan, not quotients of sine and cosine.
inline double Sec(double v) { return 1.0 / std::cos(v); }
inline double Csc(double v) { return 1.0 / std::sin(v); }
inline double CTg(double v) { return 1.0 / std::tan(v); }

// Through arctan: at +-1 the quotient divides by zero, so both ends fail.
inline double ArcSin(double v) { return detail::ArcTanOf(v / std::sqrt(1.0 - v * v)); }

inline double ArcCos(double v) {
  const double angle = detail::ArcTanOf(-v / std::sqrt(1.0 - v * v));
  return angle + detail::kHalfPi;
}

inline double ArcTg(double v) { return IsFinite(v) ? std::atan(v) : kNoValue; }

inline double ArcSec(double v) {
  return detail::kHalfPi - detail::ArcTanOf(detail::SecantQuotient(v));
}

inline double ArcCsc(double v) { return detail::ArcTanOf(detail::SecantQuotient(v)); }

// pi/2 - arctan(v): values in (0, pi).
inline double ArcCTg(double v) { return IsFinite(v) ? detail::kHalfPi - std::atan(v) : kNoValue; }

inline double hSin(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return (up - down) / 2.0;
}

inline double hCos(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return (up + down) / 2.0;
}

inline double hTg(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return (up - down) / (up + down);
}

inline double hSec(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return 2.0 / (up + down);
}

inline double hCsc(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return 2.0 / (up - down);
}

inline double hCTg(double v) {
  double up = 0.0;
  double down = 0.0;
  if (!detail::ExpPair(v, up, down)) return kNoValue;
  return (up + down) / (up - down);
}

// For a large negative v the sum cancels to 0 and the logarithm fails.
inline double hArcSin(double v) { return std::log(v + std::sqrt(v * v + 1.0)); }

inline double hArcCos(double v) { return std::log(v + std::sqrt(v * v - 1.0)); }

inline double hArcTg(double v) { return std::log((1.0 + v) / (1.0 - v)) / 2.0; }

inline double hArcSec(double v) { return std::log((std::sqrt(1.0 - v * v) + 1.0) / v); }

// For a negative v near 0, v*v + 1 rounds to 1, the numerator cancels to 0
// and the logarithm fails.
inline double hArcCsc(double v) {
  return std::log((detail::Sgn(v) * std::sqrt(v * v + 1.0) + 1.0) / v);
}

inline double hArcCTg(double v) { return std::log((v + 1.0) / (v - 1.0)) / 2.0; }

inline double Ln(double v) { return std::log(v); }

// A quotient of two natural logarithms, so Lg(1000) is 2.9999999999999996.
inline double Lg(double v) { return std::log(v) / detail::kLn10; }

// exp(-infinity) would be 0; an infinite argument has no value.
inline double Exp(double v) { return IsFinite(v) ? std::exp(v) : kNoValue; }

inline double Abs(double v) { return std::fabs(v); }
inline double Sqr(double v) { return std::sqrt(v); }  // NaN below 0, -0 at -0

// The functions by operation code: entry i is operation kFirstFunction + i.
// keepsNegativeZero: the function gives -0 at -0. No function gives -0 for
// any other argument, so where the argument cannot be -0 neither can the
// value, and the compiled form may drop an addition of 0 to it.
using Function = double (*)(double);
struct FunctionEntry {
  Operation code;
  bool keepsNegativeZero;
  Function run;
};
inline constexpr FunctionEntry kFunctions[kFunctionCount] = {
    {kSin, true, &Sin},          {kCos, false, &Cos},         {kTg, true, &Tg},
    {kSec, false, &Sec},         {kCsc, false, &Csc},         {kCTg, false, &CTg},
    {kArcSin, true, &ArcSin},    {kArcCos, false, &ArcCos},   {kArcTg, true, &ArcTg},
    {kArcSec, false, &ArcSec},   {kArcCsc, false, &ArcCsc},   {kArcCTg, false, &ArcCTg},
    {khSin, false, &hSin},       {khCos, false, &hCos},       {khTg, false, &hTg},
    {khSec, false, &hSec},       {khCsc, false, &hCsc},       {khCTg, false, &hCTg},
    {khArcSin, false, &hArcSin}, {khArcCos, false, &hArcCos}, {khArcTg, false, &hArcTg},
    {khArcSec, false, &hArcSec}, {khArcCsc, false, &hArcCsc}, {khArcCTg, false, &hArcCTg},
    {kAbs, false, &Abs},         {kLn, false, &Ln},           {kLg, false, &Lg},
    {kExp, false, &Exp},         {kSqr, true, &Sqr},
};

constexpr bool FunctionsFollowTheEnumerators() {
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    if (kFunctions[i].code != kFirstFunction + i) return false;
  }
  return true;
}
static_assert(FunctionsFollowTheEnumerators(), "entry i must be operation kFirstFunction + i");

// The library function of a function code (kFirstFunction..kLastFunction).
constexpr Function FunctionOf(std::uint8_t code) { return kFunctions[code - kFirstFunction].run; }

// Whether the operation is a function that gives -0 at -0 (false for any
// other number).
constexpr bool KeepsNegativeZero(std::uint8_t code) {
  return IsFunction(code) && kFunctions[code - kFirstFunction].keepsNegativeZero;
}

}  // namespace library

// The function with the given code (kFirstFunction..kLastFunction) at v;
// kNoValue for any other code.
double ApplyFunction(std::uint8_t code, double v);

// pi/2 as the functions use it: 2*arctan(1).
inline double HalfPi() { return library::detail::kHalfPi; }

}  // namespace F_mdl

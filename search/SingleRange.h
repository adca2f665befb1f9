// The single-precision range. World coordinates, the plot's edges and the
// searches' interval ends are singles, while the arithmetic that produces
// them runs in double: every such result passes through these guards, so a
// value beyond the largest single never turns into an infinity unnoticed.
#pragma once

#include <cmath>
#include <limits>

namespace single_range {

inline constexpr float kLargest = std::numeric_limits<float>::max();

// Whether the value is finite and no larger in magnitude than the largest
// single, so that it rounds to a finite single. NaN does not fit.
inline bool FitsSingle(double value) { return std::fabs(value) <= static_cast<double>(kLargest); }

// The value rounded to single precision; false, leaving `single` as it was,
// when it does not fit.
inline bool ToSingle(double value, float& single) {
  if (!FitsSingle(value)) return false;
  single = static_cast<float>(value);
  return true;
}

// The value as a single, saturated at the largest single either way: a value
// too large for a single still lies beyond every edge a single can express.
// NaN stays NaN.
inline float SaturateToSingle(double value) {
  if (value > static_cast<double>(kLargest)) return kLargest;
  if (value < -static_cast<double>(kLargest)) return -kLargest;
  return static_cast<float>(value);
}

}  // namespace single_range

// Pieces shared by the two searches: their limits, the slot check and the
// guarded conversions to single precision.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "formula/machine/SlotTable.h"

namespace Functions_Mdl::detail {

// The extremum walk stops once its step is no larger than this, or than the
// first step divided by kStepShrink where that is smaller.
inline constexpr double kMinStep = 0.00001;
inline constexpr double kStepShrink = 100.0;

// The bisection stops once its ends, held in single precision, are this close.
inline constexpr float kStopWidth = 0.00001F;

// An extremum walk of more turns and moves than this gives up: an interval
// millions of steps wide never comes from the plot, where it spans a few
// hundred steps, and without a bound it could run for hours.
inline constexpr int kMaxWalkIterations = 100'000;

// A slot the searches may evaluate: inside the dimensioned table.
inline bool SlotExists(std::int32_t slot) { return F_mdl::FindSlot(slot) != nullptr; }

// Rounds v to single precision. False when v is not finite or lies beyond the
// single range, which the searches treat as an arithmetic fault.
inline bool ToSingle(double v, float& out) {
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    return false;
  }
  out = static_cast<float>(v);
  return std::isfinite(out);
}

}  // namespace Functions_Mdl::detail

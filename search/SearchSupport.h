// Pieces shared by the two searches: their limits, the slot check and the
// guarded conversions to single precision.
#pragma once

#include <cstdint>

#include "formula/F_mdl.h"
#include "search/SingleRange.h"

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
using F_mdl::SlotExists;

// Rounds to single precision; false when the value is not finite or lies
// beyond the single range, which the searches treat as an arithmetic fault.
using single_range::ToSingle;

}  // namespace Functions_Mdl::detail

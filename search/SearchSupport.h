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

// The extremum search samples its interval in at most this many steps; a
// longer interval (never one selected on the plot, which spans a few hundred
// steps) is sampled with a coarser step instead of for hours.
inline constexpr int kMaxSampleSteps = 100'000;

// The refining walk stops after this many turns and moves whatever its step:
// only a formula that wavers at every scale could keep it going.
inline constexpr int kMaxWalkIterations = 100'000;

// A slot the searches may evaluate: inside the dimensioned table.
using F_mdl::SlotExists;

// Rounds to single precision; false when the value is not finite or lies
// beyond the single range, which the searches treat as an arithmetic fault.
using single_range::ToSingle;

}  // namespace Functions_Mdl::detail

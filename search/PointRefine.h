// The refinement of one point of interest once the walk has bracketed it:
// values only, no enclosures.
#pragma once

#include "search/PointsOfInterest.h"

namespace points_of_interest::detail {

// Whether the bracket lo..hi is as small as a point needs: kRelativeX of its
// larger end, or no double left between its ends.
bool BracketDone(double lo, double hi);

// A zero of f between a and b (a < b), whose values fa and fb have opposite
// signs, neither of them 0, by bisection. False when an evaluation fails on
// the way (the piece holds a gap).
bool RefineZero(const PieceFunction& f, double a, double b, double fa, double& x);

// The maximum (isMax) or minimum of f on lo..hi, where f rises and then falls
// (falls and then rises): golden sections, then parabolas through samples
// about the best point, their bias taken out by one step of Richardson.
// False when an evaluation fails on the way.
bool RefineExtremum(const PieceFunction& f, bool isMax, double lo, double hi, double& x, double& y);

}  // namespace points_of_interest::detail

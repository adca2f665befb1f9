// Sine, cosine and tangent over ranges: between two of their turning points
// (or poles) they are monotone, so the range is that of the ends, widened,
// with the turning points inside added.
#pragma once

#include "formula/interval/Range.h"

namespace F_mdl::interval {

Range SinRange(Range v);
Range CosRange(Range v);
// A pole of the tangent inside: every double, and a break. The library's
// tangent never overflows at a double, so it never fails.
Range TanRange(Range v, Verdict& verdict);

}  // namespace F_mdl::interval

// The power rule over ranges: its integral, odd-denominator and
// even-denominator cases for an exponent known at a point, and a bound by
// the magnitudes where the exponent itself varies.
#pragma once

#include "formula/interval/Range.h"

namespace F_mdl::interval {

// base ^ exponent for finite ranges, as PowerRule computes it.
Range EnclosePower(Range base, Range exponent, Verdict& verdict);

}  // namespace F_mdl::interval

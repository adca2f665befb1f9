// The 29 functions over ranges, each built from the primitive steps in the
// same form as the library builds it from the math library, so that the
// range holds whatever the library's rounding gives.
#pragma once

#include <cstdint>

#include "formula/interval/Range.h"

namespace F_mdl::interval {

// The function with the given code (kFirstFunction..kLastFunction) over a
// finite range v; the verdict takes its failures and breaks.
Range EncloseFunction(std::uint8_t code, Range v, Verdict& verdict);

// The library's own value at one point: exact, as the walk computes it.
Range AtPoint(double value, Verdict& verdict);

}  // namespace F_mdl::interval

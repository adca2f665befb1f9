// The walk over ranges with the derivative carried along (forward mode):
// every level holds the range of its values, as the walk over ranges
// computes them, and a range of their derivative in x.
#pragma once

#include <cstdint>

#include "formula/interval/CodeWalk.h"
#include "formula/interval/Range.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl::interval {

// A level's values and the derivative of the function that makes them. A
// level that does not vary with x (a constant, or operations on constants)
// has the derivative 0 exactly; the flag keeps it exact, so that a power of
// it is a power with a constant exponent.
struct Jet {
  Range value;
  Range slope;
  bool varies;
};

// The derivative that nothing is known of: valid, and of no use.
inline constexpr Range kAnySlope{-kInf, kInf};

// Working storage of the walk, one instance for the module (gSlopeWalk);
// reset at the start of every walk.
using SlopeWalkState = CodeWalkState<Jet>;

extern SlopeWalkState gSlopeWalk;

// The derivative of operation op applied to a and w, whose result's values
// are `result`; kAnySlope where no rule is known or the step may fail.
Range SlopeOfOperation(std::uint8_t op, const Jet& a, const Jet& w, Range result);

// The walk of a valid slot over the finite x-range: the values' range
// (bit for bit WalkRange's), the verdict, and the derivative's range.
Jet WalkSlope(const Slot& slot, Range x, Verdict& verdict);

}  // namespace F_mdl::interval

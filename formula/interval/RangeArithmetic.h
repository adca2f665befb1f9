// The primitive steps on ranges: the four operations, square and square
// root in the walk's own rounding, and the math library's monotone
// functions with their corners widened. Each takes finite ranges, marks in
// the verdict the evaluations that fail (a non-finite result, a value
// outside the domain) and returns the range of those that survive.
#pragma once

#include "formula/interval/Range.h"

namespace F_mdl::interval {

Range Add(Range a, Range b, Verdict& verdict);
Range Sub(Range a, Range b, Verdict& verdict);
Range Mul(Range a, Range b, Verdict& verdict);
// a / b; a divisor that may be 0 fails there and may run off to a pole.
Range Div(Range a, Range b, Verdict& verdict);
// a / b for a divisor that the walk never computes as 0 nor as small enough
// to overflow the quotient, even where its range holds 0 (a sine away from
// x = 0, a cosine): a pole, never a failure.
Range DivNonZero(Range a, Range b, Verdict& verdict);
Range Square(Range v, Verdict& verdict);   // v*v, correctly rounded
Range Sqrt(Range v, Verdict& verdict);     // fails below 0
Range Log(Range v, Verdict& verdict);      // fails at 0 and below
Range Exp(Range v, Verdict& verdict);      // fails where it overflows
Range Atan(Range v);                       // never fails for a finite v
Range Abs(Range v);
Range Neg(Range v);
Range Sgn(Range v, Verdict& verdict);  // jumps at 0

// The parts of v below 0, at 0 (either zero) and above 0; a part may be
// empty (lo > hi).
struct SignParts {
  Range negative;
  Range zero;
  Range positive;
};
SignParts SplitAtZero(Range v);
inline bool IsEmpty(Range r) { return r.lo > r.hi; }

}  // namespace F_mdl::interval

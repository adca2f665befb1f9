// The primitive steps on ranges: the four operations, square and square
// root in the walk's own rounding, and the math library's monotone
// functions with their corners widened. Each takes finite ranges, marks in
// the verdict the evaluations that fail (a non-finite result, a value
// outside the domain) and returns the range of those that survive.
//
// Products and squares come from Boost.Interval with the exact rounding
// policy: its corners are computed in the current (nearest) rounding, which
// is what the walk does, so the bounds are results the walk itself can give.
// Sums, differences and quotients are written out (two roundings each, and
// a quotient needs its own treatment of a divisor holding 0). The steps
// that every formula runs are inline: called, they cost a store and reload
// of both bounds each.
#pragma once

#include <boost/numeric/interval.hpp>

#include "formula/interval/Range.h"

namespace F_mdl::interval {

namespace detail {

namespace bi = boost::numeric::interval_lib;
using Box =
    boost::numeric::interval<double,
                             bi::policies<bi::save_state_nothing<bi::rounded_arith_exact<double>>,
                                          bi::checking_base<double>>>;

inline Box ToBox(Range r) { return Box(r.lo, r.hi, true); }
inline Range FromBox(const Box& b) { return Range{b.lower(), b.upper()}; }

}  // namespace detail

inline Range Add(Range a, Range b, Verdict& verdict) {
  return Finite(Range{a.lo + b.lo, a.hi + b.hi}, verdict);
}

inline Range Sub(Range a, Range b, Verdict& verdict) {
  return Finite(Range{a.lo - b.hi, a.hi - b.lo}, verdict);
}

inline Range Mul(Range a, Range b, Verdict& verdict) {
  return Finite(detail::FromBox(detail::ToBox(a) * detail::ToBox(b)), verdict);
}

inline Range Neg(Range v) { return Range{-v.hi, -v.lo}; }

// a / b for a divisor that holds no 0: the corners that bound the quotient.
inline Range QuotientByPositive(Range a, Range b) {
  if (a.lo >= 0.0) return Range{a.lo / b.hi, a.hi / b.lo};
  if (a.hi <= 0.0) return Range{a.lo / b.lo, a.hi / b.hi};
  return Range{a.lo / b.lo, a.hi / b.lo};
}
inline Range Quotient(Range a, Range b) {
  if (b.lo > 0.0) return QuotientByPositive(a, b);
  return QuotientByPositive(Neg(a), Neg(b));  // a / b = (-a) / (-b), exactly
}

// a / b; a divisor that may be 0 fails there and may run off to a pole.
Range Div(Range a, Range b, Verdict& verdict);
// a / b for a divisor that the walk never computes as 0 nor as small enough
// to overflow the quotient, even where its range holds 0 (a sine away from
// x = 0, a cosine): a pole, never a failure.
Range DivNonZero(Range a, Range b, Verdict& verdict);
// v*v, correctly rounded
inline Range Square(Range v, Verdict& verdict) {
  return Finite(detail::FromBox(square(detail::ToBox(v))), verdict);
}
Range Sqrt(Range v, Verdict& verdict);  // fails below 0
Range Log(Range v, Verdict& verdict);   // fails at 0 and below
Range Exp(Range v, Verdict& verdict);   // fails where it overflows
Range Atan(Range v);                    // never fails for a finite v
Range Abs(Range v);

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

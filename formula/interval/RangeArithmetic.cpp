// The primitive steps on ranges. The four operations, the square and the
// square root come from Boost.Interval with the exact rounding policy: the
// corners are computed in the current (nearest) rounding, which is what the
// walk does, so the bounds are results the walk itself can give.
#include "formula/interval/RangeArithmetic.h"

#include <boost/numeric/interval.hpp>
#include <cmath>

namespace F_mdl::interval {

namespace {

namespace bi = boost::numeric::interval_lib;
using Box = boost::numeric::interval<
    double, bi::policies<bi::save_state_nothing<bi::rounded_arith_exact<double>>,
                         bi::checking_base<double>>>;

Box ToBox(Range r) { return Box(r.lo, r.hi); }
Range FromBox(const Box& b) { return Range{b.lower(), b.upper()}; }

}  // namespace

Range Add(Range a, Range b, Verdict& verdict) {
  return Finite(FromBox(ToBox(a) + ToBox(b)), verdict);
}

Range Sub(Range a, Range b, Verdict& verdict) {
  return Finite(FromBox(ToBox(a) - ToBox(b)), verdict);
}

Range Mul(Range a, Range b, Verdict& verdict) {
  return Finite(FromBox(ToBox(a) * ToBox(b)), verdict);
}

Range Div(Range a, Range b, Verdict& verdict) {
  if (b.lo > 0.0 || b.hi < 0.0) return Finite(FromBox(ToBox(a) / ToBox(b)), verdict);
  // A divisor of 0 (either sign) gives an infinity or a NaN: a failure.
  if (b.lo == 0.0 && b.hi == 0.0) {
    verdict.Never();
    return a;
  }
  verdict.Partly();
  verdict.Break();
  // The rest of the divisors are at least the smallest double away from 0.
  Range out{kInf, -kInf};
  if (b.lo < 0.0) {
    Verdict part;
    out = Hull(out, Finite(FromBox(ToBox(a) / Box(b.lo, -kTiniest)), part));
  }
  if (b.hi > 0.0) {
    Verdict part;
    out = Hull(out, Finite(FromBox(ToBox(a) / Box(kTiniest, b.hi)), part));
  }
  return out;
}

Range DivNonZero(Range a, Range b, Verdict& verdict) {
  if (b.lo > 0.0 || b.hi < 0.0) return Finite(FromBox(ToBox(a) / ToBox(b)), verdict);
  verdict.Break();
  return kAll;
}

Range Square(Range v, Verdict& verdict) { return Finite(FromBox(square(ToBox(v))), verdict); }

Range Sqrt(Range v, Verdict& verdict) {
  if (v.hi < 0.0) {
    verdict.Never();
    return v;
  }
  if (v.lo < 0.0) {
    verdict.Partly();
    v.lo = 0.0;
  }
  return Range{std::sqrt(v.lo), std::sqrt(v.hi)};
}

Range Log(Range v, Verdict& verdict) {
  if (v.hi <= 0.0) {
    verdict.Never();
    return v;
  }
  if (v.lo <= 0.0) {
    // log runs off to -infinity at 0 and fails there.
    verdict.Partly();
    verdict.Break();
    v.lo = kTiniest;
  }
  return Widen(Range{std::log(v.lo), std::log(v.hi)});
}

Range Exp(Range v, Verdict& verdict) {
  Range r = Widen(Range{std::exp(v.lo), std::exp(v.hi)});
  if (r.lo < 0.0) r.lo = 0.0;  // exp never goes below 0
  return Finite(r, verdict);
}

Range Atan(Range v) { return Widen(Range{std::atan(v.lo), std::atan(v.hi)}); }

Range Abs(Range v) {
  if (v.lo >= 0.0) return Range{std::fabs(v.lo), v.hi};
  if (v.hi <= 0.0) return Range{-v.hi, -v.lo};
  return Range{0.0, std::fmax(-v.lo, v.hi)};
}

Range Neg(Range v) { return Range{-v.hi, -v.lo}; }

Range Sgn(Range v, Verdict& verdict) {
  auto sgn = [](double d) { return d > 0.0 ? 1.0 : (d < 0.0 ? -1.0 : 0.0); };
  const Range r{sgn(v.lo), sgn(v.hi)};
  if (r.lo != r.hi) verdict.Break();
  return r;
}

SignParts SplitAtZero(Range v) {
  SignParts parts{{kInf, -kInf}, {kInf, -kInf}, {kInf, -kInf}};
  if (v.lo < 0.0) parts.negative = Range{v.lo, v.hi < 0.0 ? v.hi : -kTiniest};
  if (v.lo <= 0.0 && v.hi >= 0.0) parts.zero = Range{0.0, 0.0};
  if (v.hi > 0.0) parts.positive = Range{v.lo > 0.0 ? v.lo : kTiniest, v.hi};
  return parts;
}

}  // namespace F_mdl::interval

// The primitive steps on ranges that are not inline: division, the roots,
// the math library's functions and the splits at 0.
#include "formula/interval/RangeArithmetic.h"

#include <cmath>

namespace F_mdl::interval {

Range Div(Range a, Range b, Verdict& verdict) {
  if (b.lo > 0.0 || b.hi < 0.0) return Finite(Quotient(a, b), verdict);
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
    out = Hull(out, Finite(Quotient(a, Range{b.lo, -kTiniest}), part));
  }
  if (b.hi > 0.0) {
    Verdict part;
    out = Hull(out, Finite(Quotient(a, Range{kTiniest, b.hi}), part));
  }
  return out;
}

Range DivNonZero(Range a, Range b, Verdict& verdict) {
  if (b.lo > 0.0 || b.hi < 0.0) return Finite(Quotient(a, b), verdict);
  verdict.Break();
  return kAll;
}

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

SignParts SplitAtZero(Range v) {
  SignParts parts{{kInf, -kInf}, {kInf, -kInf}, {kInf, -kInf}};
  if (v.lo < 0.0) parts.negative = Range{v.lo, v.hi < 0.0 ? v.hi : -kTiniest};
  if (v.lo <= 0.0 && v.hi >= 0.0) parts.zero = Range{0.0, 0.0};
  if (v.hi > 0.0) parts.positive = Range{v.lo > 0.0 ? v.lo : kTiniest, v.hi};
  return parts;
}

}  // namespace F_mdl::interval

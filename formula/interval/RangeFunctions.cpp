// Each function over a range follows the library's formula step by step:
// the squares, differences and quotients the library computes, with the
// domain of each step, so a failure of the library at a point (a division
// by 0, a root or logarithm of a negative number, an overflow) is a failure
// here for a range holding that point.
#include "formula/interval/RangeFunctions.h"

#include "formula/ByteCode.h"
#include "formula/interval/Periodic.h"
#include "formula/interval/RangeArithmetic.h"
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl::interval {

namespace {

const Range kOne = Point(1.0);
const Range kTwo = Point(2.0);

Range HalfPiRange() { return Point(HalfPi()); }

// The function on each side of 0 apart, where the library's sgn(v) is one
// number; at 0 itself the library's own value.
template <class Part>
Range BySign(std::uint8_t code, Range v, Verdict& verdict, Part part) {
  const SignParts parts = SplitAtZero(v);
  Range out{kInf, -kInf};
  Verdict joined;
  int pieces = 0;
  auto take = [&](Range r, const Verdict& pv) {
    if (!pv.Failed()) out = Hull(out, r);
    joined = pieces == 0 ? pv : Join(joined, pv);
    ++pieces;
  };
  if (!IsEmpty(parts.negative)) {
    Verdict pv;
    const Range r = part(parts.negative, -1.0, pv);
    take(r, pv);
  }
  if (!IsEmpty(parts.zero)) {
    Verdict pv;
    const Range r = AtPoint(ApplyFunction(code, 0.0), pv);
    take(r, pv);
  }
  if (!IsEmpty(parts.positive)) {
    Verdict pv;
    const Range r = part(parts.positive, 1.0, pv);
    take(r, pv);
  }
  if (pieces > 1) joined.Break();
  verdict.Then(joined);
  return out;
}

// v / sqrt(1 - v*v): the quotient under ArcSin and ArcCos.
Range SineQuotient(Range v, Verdict& verdict) {
  const Range rest = Sub(kOne, Square(v, verdict), verdict);
  if (verdict.Failed()) return v;
  // The root is divided by: it must not be 0.
  Range root = Sqrt(rest, verdict);
  if (verdict.Failed()) return v;
  return Div(v, root, verdict);
}

// sgn(v) / sqrt(v*v - 1) for v of one sign s.
Range SecantQuotient(Range v, double s, Verdict& verdict) {
  const Range square = Square(v, verdict);
  if (verdict.Failed()) return v;
  const Range root = Sqrt(Sub(square, kOne, verdict), verdict);
  if (verdict.Failed()) return v;
  return Div(Point(s), root, verdict);
}

struct ExpPair {
  Range up;
  Range down;
};

ExpPair Exps(Range v, Verdict& verdict) {
  ExpPair pair{Exp(v, verdict), Exp(Neg(v), verdict)};
  return pair;
}

Range Intersect(Range r, double lo, double hi) {
  if (r.lo < lo) r.lo = lo;
  if (r.hi > hi) r.hi = hi;
  return r;
}

Range ArcTanOf(Range q, Verdict& verdict) {
  if (verdict.Failed()) return q;
  return Atan(q);
}

// hCos and hSec as the library computes them, (exp(v) + exp(-v)) / 2 and
// 2 / (exp(v) + exp(-v)), add two positive terms: no cancellation, so they
// stay within a few ulps of the real functions, which are monotone on each
// side of 0. Their range is that of the ends (and of 0 inside), widened,
// where the composition of the steps would add the two exponentials'
// widths. Both fail exactly beyond the overflow of exp(|v|), so finite ends
// mean a finite interior. False when an end fails.
bool EvenByEnds(std::uint8_t code, Range v, Range& out) {
  const double a = ApplyFunction(code, v.lo);
  const double b = ApplyFunction(code, v.hi);
  if (!IsFinite(a) || !IsFinite(b)) return false;
  out = a < b ? Range{a, b} : Range{b, a};
  if (v.lo < 0.0 && v.hi > 0.0) out = Hull(out, Point(ApplyFunction(code, 0.0)));
  out = Widen(out);
  return true;
}

Range Hyperbolic(std::uint8_t code, Range v, Verdict& verdict) {
  if (Range r{}; (code == khCos || code == khSec) && EvenByEnds(code, v, r)) {
    return code == khSec ? Intersect(r, 0.0, 1.0 + 0x1p-49) : r;
  }
  const ExpPair e = Exps(v, verdict);
  if (verdict.Failed()) return v;
  switch (code) {
    case khSin:
      return Div(Sub(e.up, e.down, verdict), kTwo, verdict);
    case khCos:
      return Div(Add(e.up, e.down, verdict), kTwo, verdict);
    case khTg:  // |up - down| <= up + down survives the rounding
      return Intersect(Div(Sub(e.up, e.down, verdict), Add(e.up, e.down, verdict), verdict), -1.0,
                       1.0);
    case khSec:
      // up + down may round to a hair below 2: leave the bound a few ulps.
      return Intersect(Div(kTwo, Add(e.up, e.down, verdict), verdict), 0.0, 1.0 + 0x1p-49);
    case khCsc:
      return Div(kTwo, Sub(e.up, e.down, verdict), verdict);
    default:  // khCTg
      return Div(Add(e.up, e.down, verdict), Sub(e.up, e.down, verdict), verdict);
  }
}

// log(a) / 2 for the half-logarithms of hArcTg and hArcCTg.
Range HalfLog(Range a, Verdict& verdict) {
  if (verdict.Failed()) return a;
  const Range l = Log(a, verdict);
  if (verdict.Failed()) return a;
  return Div(l, kTwo, verdict);
}

Range Inverse(std::uint8_t code, Range v, Verdict& verdict) {
  switch (code) {
    case kArcSin:
      return ArcTanOf(SineQuotient(v, verdict), verdict);
    case kArcCos: {
      const Range angle = ArcTanOf(SineQuotient(Neg(v), verdict), verdict);
      if (verdict.Failed()) return v;
      return Add(angle, HalfPiRange(), verdict);
    }
    case kArcTg:
      return Atan(v);
    case kArcSec:
      return BySign(code, v, verdict, [](Range part, double s, Verdict& pv) {
        const Range angle = ArcTanOf(SecantQuotient(part, s, pv), pv);
        if (pv.Failed()) return part;
        return Sub(HalfPiRange(), angle, pv);
      });
    case kArcCsc:
      return BySign(code, v, verdict, [](Range part, double s, Verdict& pv) {
        return ArcTanOf(SecantQuotient(part, s, pv), pv);
      });
    default:  // kArcCTg
      return Sub(HalfPiRange(), Atan(v), verdict);
  }
}

Range InverseHyperbolic(std::uint8_t code, Range v, Verdict& verdict) {
  switch (code) {
    case khArcSin: {
      const Range root = Sqrt(Add(Square(v, verdict), kOne, verdict), verdict);
      if (verdict.Failed()) return v;
      return Log(Add(v, root, verdict), verdict);
    }
    case khArcCos: {
      const Range square = Square(v, verdict);
      if (verdict.Failed()) return v;
      const Range root = Sqrt(Sub(square, kOne, verdict), verdict);
      if (verdict.Failed()) return v;
      return Log(Add(v, root, verdict), verdict);
    }
    case khArcTg:
      return HalfLog(Div(Add(kOne, v, verdict), Sub(kOne, v, verdict), verdict), verdict);
    case khArcSec: {
      const Range square = Square(v, verdict);
      if (verdict.Failed()) return v;
      const Range root = Sqrt(Sub(kOne, square, verdict), verdict);
      if (verdict.Failed()) return v;
      const Range q = Div(Add(root, kOne, verdict), v, verdict);
      if (verdict.Failed()) return v;
      return Log(q, verdict);
    }
    case khArcCsc:
      return BySign(code, v, verdict, [](Range part, double s, Verdict& pv) {
        const Range square = Square(part, pv);
        if (pv.Failed()) return part;
        const Range root = Sqrt(Add(square, kOne, pv), pv);
        const Range top = Add(Mul(Point(s), root, pv), kOne, pv);
        const Range q = Div(top, part, pv);
        if (pv.Failed()) return part;
        return Log(q, pv);
      });
    default:  // khArcCTg
      return HalfLog(Div(Add(v, kOne, verdict), Sub(v, kOne, verdict), verdict), verdict);
  }
}

}  // namespace

Range AtPoint(double value, Verdict& verdict) {
  if (!IsFinite(value)) {
    verdict.Never();
    return Point(0.0);
  }
  return Point(value);
}

Range EncloseFunction(std::uint8_t code, Range v, Verdict& verdict) {
  // At a point the library itself answers, exactly.
  if (IsPoint(v)) return AtPoint(ApplyFunction(code, v.lo), verdict);
  Range r = v;
  switch (code) {
    case kSin:
      return SinRange(v);
    case kCos:
      return CosRange(v);
    case kTg:
      return TanRange(v, verdict);
    case kSec:
      return DivNonZero(kOne, CosRange(v), verdict);
    case kCsc:
    case kCTg: {
      // sin and tan are 0 only at x = 0, and 1/sin(x) overflows only near
      // it; elsewhere their zeros are poles, not failures.
      const Range below = code == kCsc ? SinRange(v) : TanRange(v, verdict);
      if (v.lo <= 0.0 && v.hi >= 0.0) return Finite(Div(kOne, below, verdict), verdict);
      if (std::fabs(v.lo) < 1e-300 || std::fabs(v.hi) < 1e-300) return Div(kOne, below, verdict);
      return DivNonZero(kOne, below, verdict);
    }
    case kArcSin:
    case kArcCos:
    case kArcTg:
    case kArcSec:
    case kArcCsc:
    case kArcCTg:
      r = Inverse(code, v, verdict);
      break;
    case khSin:
    case khCos:
    case khTg:
    case khSec:
    case khCsc:
    case khCTg:
      r = Hyperbolic(code, v, verdict);
      break;
    case khArcSin:
    case khArcCos:
    case khArcTg:
    case khArcSec:
    case khArcCsc:
    case khArcCTg:
      r = InverseHyperbolic(code, v, verdict);
      break;
    case kAbs:
      return Abs(v);
    case kLn:
      return Log(v, verdict);
    case kLg: {
      const Range l = Log(v, verdict);
      if (verdict.Failed()) return v;
      return Div(l, Point(library::detail::kLn10), verdict);
    }
    case kExp:
      return Exp(v, verdict);
    case kSqr:
      return Sqrt(v, verdict);
    default:
      verdict.Never();
      return v;
  }
  return r;
}

}  // namespace F_mdl::interval

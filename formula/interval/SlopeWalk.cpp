// The derivative of every step by the chain rule, in interval arithmetic:
// the operand's derivative times the step's own derivative over the
// operand's range. The value ranges come from the walk over ranges, which
// encloses the rounded values; the rules take them widened by a few ulps as
// ranges of the real values, and every bound they compute is widened the
// same way, so the rounding of the rule's own sums and products is covered.
// A step that may fail or jump, or whose rule is not known here, has a
// derivative of which nothing is known (kAnySlope), and so has everything
// computed from it.
#include "formula/interval/SlopeWalk.h"

#include <algorithm>
#include <cmath>

#include "formula/ByteCode.h"
#include "formula/interval/Periodic.h"
#include "formula/interval/RangeArithmetic.h"
#include "formula/interval/RangeFunctions.h"
#include "formula/interval/RangePower.h"
#include "formula/interval/RangeWalk.h"
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl::interval {

SlopeWalkState gSlopeWalk;

namespace {

const Range kZeroSlope = Point(0.0);
const Range kOne = Point(1.0);

// Both bounds are doubles (false for a NaN or an infinity).
bool Known(Range r) { return r.lo >= -kLargest && r.hi <= kLargest; }

// A computed bound, pushed out over its rounding; unknown when it left the
// doubles.
Range Out(Range r) { return Known(r) ? Widen(r) : kAnySlope; }

// The real values of a level: its computed range, widened.
Range Real(Range r) { return Widen(r); }

Range SlopeSum(Range a, Range b) {
  if (!Known(a) || !Known(b)) return kAnySlope;
  return Out(Range{a.lo + b.lo, a.hi + b.hi});
}

Range SlopeDifference(Range a, Range b) {
  if (!Known(a) || !Known(b)) return kAnySlope;
  return Out(Range{a.lo - b.hi, a.hi - b.lo});
}

Range SlopeProduct(Range a, Range b) {
  if (!Known(a) || !Known(b)) return kAnySlope;
  return Out(detail::FromBox(detail::ToBox(a) * detail::ToBox(b)));
}

Range SlopeSquare(Range a) {
  if (!Known(a)) return kAnySlope;
  return Out(detail::FromBox(square(detail::ToBox(a))));
}

// a / b for a divisor that holds no 0; unknown otherwise.
Range SlopeQuotient(Range a, Range b) {
  if (!Known(a) || !Known(b) || !(b.lo > 0.0 || b.hi < 0.0)) return kAnySlope;
  return Out(Quotient(a, b));
}

// A range of the library's function at `code` over v, when the walk over
// ranges finds it surely defined there.
bool SurelyOf(std::uint8_t code, Range v, Range& out) {
  Verdict step;
  out = EncloseFunction(code, v, step);
  return step.defined == Surety::Surely && step.continuous;
}

// The derivative of the function `code` at its operand's values v (the
// result's values r), before the chain rule multiplies in the operand's.
Range FunctionSlope(std::uint8_t code, Range v, Range r) {
  switch (code) {
    case kSin:
      return CosRange(Real(v));
    case kCos:
      return Neg(SinRange(Real(v)));
    case kTg:  // 1 + tan^2
      return SlopeSum(kOne, SlopeSquare(Real(r)));
    case kExp:
      return Real(r);
    case kLn:
      return SlopeQuotient(kOne, Real(v));
    case kLg:
      return SlopeQuotient(kOne, SlopeProduct(Real(v), Real(Point(library::detail::kLn10))));
    case kSqr:
      if (!(v.lo > 0.0)) return kAnySlope;  // the root's slope is unbounded at 0
      return SlopeQuotient(kOne, SlopeProduct(Point(2.0), Real(r)));
    case kArcTg:
      return SlopeQuotient(kOne, SlopeSum(kOne, SlopeSquare(Real(v))));
    case khSin: {
      Range c{};
      return SurelyOf(khCos, Real(v), c) ? Real(c) : kAnySlope;
    }
    case khCos: {
      Range s{};
      return SurelyOf(khSin, Real(v), s) ? Real(s) : kAnySlope;
    }
    case khTg: {  // 1 / cosh^2, from the cosine's tight range
      Range c{};
      return SurelyOf(khCos, Real(v), c) ? SlopeQuotient(kOne, SlopeSquare(Real(c))) : kAnySlope;
    }
    case kAbs:  // the sign, where it is one
      if (v.lo > 0.0) return kOne;
      if (v.hi < 0.0) return Point(-1.0);
      return kAnySlope;
    default:
      return kAnySlope;
  }
}

// The derivative of base ^ exponent.
Range PowerSlope(const Jet& base, const Jet& exponent, Range r) {
  if (!exponent.varies) {
    const double e = exponent.value.lo;
    if (e == 0.0) return kZeroSlope;  // the power is 1 for every base
    if (e == 1.0) return base.slope;
    Range b = Real(base.value);
    if (base.value.lo >= 0.0) b.lo = std::max(b.lo, 0.0);
    // e * b^(e - 1): for a negative base only with an integral exponent, and
    // at 0 only where the power below is finite.
    const bool integral = std::floor(e) == e;
    if (!integral && !(b.lo > 0.0 || (b.lo == 0.0 && e > 1.0))) return kAnySlope;
    Verdict step;
    const Range below = EnclosePower(b, Point(e - 1.0), step);
    if (step.defined != Surety::Surely || !step.continuous) return kAnySlope;
    return SlopeProduct(SlopeProduct(Point(e), Real(below)), base.slope);
  }
  // b^w = exp(w ln b) for a positive base: b^w * (w' ln b + w b' / b).
  const Range b = Real(base.value);
  if (!(b.lo > 0.0)) return kAnySlope;
  Verdict step;
  const Range lnB = Log(b, step);
  Range inner = SlopeProduct(exponent.slope, lnB);
  if (base.varies)
    inner = SlopeSum(inner, SlopeQuotient(SlopeProduct(Real(exponent.value), base.slope), b));
  return SlopeProduct(Real(r), inner);
}

}  // namespace

Range SlopeOfOperation(std::uint8_t op, const Jet& a, const Jet& w, Range result) {
  switch (op) {
    case kAdd:
      return SlopeSum(a.slope, w.slope);
    case kSub:
      return SlopeDifference(a.slope, w.slope);
    case kMul: {
      const Range right = SlopeProduct(Real(a.value), w.slope);
      if (!a.varies) return right;
      if (!w.varies) return SlopeProduct(a.slope, Real(w.value));
      return SlopeSum(SlopeProduct(a.slope, Real(w.value)), right);
    }
    case kDiv:  // (a' - (a / w) w') / w
      if (!w.varies) return SlopeQuotient(a.slope, Real(w.value));
      return SlopeQuotient(SlopeDifference(a.slope, SlopeProduct(Real(result), w.slope)),
                           Real(w.value));
    case kPow:
      return PowerSlope(a, w, result);
    default:
      return SlopeProduct(FunctionSlope(op, w.value, result), w.slope);
  }
}

namespace {

// One step of the walk: the value as the walk over ranges takes it, with its
// own verdict, so that the derivative is asked for only where the step is
// surely defined and continuous.
Jet StepOf(std::uint8_t op, const Jet& a, const Jet& w, Verdict& verdict) {
  Verdict step;
  Jet out{};
  out.value = EncloseOperation(op, a.value, w.value, step);
  verdict.Then(step);
  out.varies = IsFunction(op) ? w.varies : (a.varies || w.varies);
  if (!out.varies) {
    out.slope = kZeroSlope;
  } else if (step.defined == Surety::Surely && step.continuous) {
    out.slope = SlopeOfOperation(op, a, w, out.value);
  } else {
    out.slope = kAnySlope;
  }
  return out;
}

Jet Constant(double c) { return Jet{Point(c), kZeroSlope, false}; }

}  // namespace

Jet WalkSlope(const Slot& slot, Range x, Verdict& verdict) {
  return WalkCodes(slot, Jet{x, kOne, true}, verdict, gSlopeWalk, StepOf, Constant);
}

}  // namespace F_mdl::interval

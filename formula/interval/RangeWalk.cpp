// The walk over ranges: every step's range taken over the evaluations that
// survived the steps before it.
#include "formula/interval/RangeWalk.h"

#include "formula/interval/CodeWalk.h"

#include <cmath>

#include "formula/ByteCode.h"
#include "formula/interval/RangeArithmetic.h"
#include "formula/interval/RangeFunctions.h"
#include "formula/interval/RangePower.h"
#include "formula/machine/Evaluator.h"
#include "formula/machine/FunctionLibrary.h"

namespace F_mdl::interval {

RangeWalkState gRangeWalk;

Range EncloseOperation(std::uint8_t op, Range a, Range w, Verdict& verdict) {
  // Two points: the walk's own step, exactly.
  if (IsPoint(a) && IsPoint(w)) return AtPoint(ApplyOperation(op, a.lo, w.lo), verdict);
  switch (op) {
    case kAdd:
      return Add(a, w, verdict);
    case kSub:
      return Sub(a, w, verdict);
    case kMul:
      return Mul(a, w, verdict);
    case kDiv:
      return Div(a, w, verdict);
    case kPow:
      return EnclosePower(a, w, verdict);
    default:
      return EncloseFunction(op, w, verdict);
  }
}

Range WalkRange(const Slot& slot, Range x, Verdict& verdict) {
  return WalkCodes(
      slot, x, verdict, gRangeWalk,
      [](std::uint8_t op, Range a, Range w, Verdict& v) { return EncloseOperation(op, a, w, v); },
      [](double c) { return Point(c); });
}

}  // namespace F_mdl::interval

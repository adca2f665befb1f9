// The walk over ranges follows WalkF code by code: the same levels, the same
// limits of the tables (which fail every x alike), and every step's range
// taken over the evaluations that survived the steps before it.
#include "formula/interval/RangeWalk.h"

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
  RangeWalkState& m = gRangeWalk;
  m.depth = 0;
  m.constIdx = 0;
  // The open level's range stays in a local: the walk is one chain of
  // dependent steps, and a store and reload in every step would lengthen it.
  Range level = Point(0.0);
  const std::size_t last = slot.FCodeLen;
  if (last >= kCodeSize) {
    verdict.Never();
    return x;
  }
  for (std::size_t i = 0; i <= last && !verdict.Failed(); ++i) {
    const std::uint8_t v = slot.FCode[i];
    switch (ClassOf(v)) {
      case CodeClass::kNone:
        break;
      case CodeClass::kConstant: {
        if (m.constIdx >= kConstSize) {
          verdict.Never();
          break;
        }
        const double c = slot.FConst[m.constIdx];
        if (IsFinite(c)) {
          level = EncloseOperation(v, level, Point(c), verdict);
        } else if (v == kDiv && std::isinf(c)) {
          level = Point(0.0);  // a finite number over an infinity is a zero
        } else {
          verdict.Never();  // every other step with a NaN or an infinity fails
        }
        ++m.constIdx;
        break;
      }
      case CodeClass::kOpen:
        if (m.depth + 1u >= kLevelCount) {
          verdict.Never();
          break;
        }
        m.level[m.depth] = level;
        ++m.depth;
        level = Point(0.0);
        break;
      case CodeClass::kX:
        level = EncloseOperation(OperationOf(v), level, x, verdict);
        break;
      case CodeClass::kClose: {
        if (m.depth == 0) {
          verdict.Never();
          break;
        }
        --m.depth;
        const Range closed = level;
        level = EncloseOperation(OperationOf(v), m.level[m.depth], closed, verdict);
        break;
      }
    }
  }
  return m.depth == 0 ? level : m.level[0];
}

}  // namespace F_mdl::interval

// The evaluation machine: the plain walk over the byte code, one operation
// at a time.
#include "formula/machine/Evaluator.h"

#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl {

namespace {

// Applies an operation to a level; false when the step has no finite value.
bool ApplyToLevel(double& level, std::uint8_t op, double w) {
  const double value = ApplyOperation(op, level, w);
  if (!IsFinite(value)) return false;
  level = value;
  return true;
}

}  // namespace

double ApplyOperation(std::uint8_t op, double a, double w) {
  switch (op) {
    case kAdd:
      return a + w;
    case kSub:
      return a - w;
    case kMul:
      return a * w;
    case kDiv:
      return a / w;
    case kPow:
      return PowerRule(a, w);
    default:
      return ApplyFunction(op, w);
  }
}

bool WalkF(std::int32_t slot, double x, double& y) {
  const Slot* s = FindSlot(slot);
  if (s == nullptr) return false;
  EvaluatorState& m = gEvaluator;
  m.FDepth = 0;
  m.FConstIdx = 0;
  m.FLevel[0] = 0.0;
  const std::size_t last = s->FCodeLen;
  if (last >= kCodeSize) return false;

  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint8_t v = s->FCode[i];
    switch (ClassOf(v)) {
      case CodeClass::kNone:  // not a code: skipped
        break;
      case CodeClass::kConstant:
        if (m.FConstIdx >= kConstSize) return false;
        if (!ApplyToLevel(m.FLevel[m.FDepth], v, s->FConst[m.FConstIdx])) return false;
        ++m.FConstIdx;
        break;
      case CodeClass::kOpen:
        if (m.FDepth + 1u >= kLevelCount) return false;
        ++m.FDepth;
        m.FLevel[m.FDepth] = 0.0;
        break;
      case CodeClass::kX:
        if (!ApplyToLevel(m.FLevel[m.FDepth], OperationOf(v), x)) return false;
        break;
      case CodeClass::kClose: {
        if (m.FDepth == 0) return false;
        --m.FDepth;
        const double closed = m.FLevel[m.FDepth + 1u];
        if (!ApplyToLevel(m.FLevel[m.FDepth], OperationOf(v), closed)) return false;
        break;
      }
    }
  }
  y = m.FLevel[0];
  return true;
}

}  // namespace F_mdl

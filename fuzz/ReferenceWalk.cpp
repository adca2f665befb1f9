// The walk that the evaluator's faster form must agree with: levels that
// start at 0, operations strictly from left to right, and failure at the
// first step that leaves the finite doubles.
#include "fuzz/ReferenceWalk.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "formula/ByteCode.h"

namespace FuzzChecks {

namespace {

bool Apply(int operation, double& level, double w) {
  switch (operation) {
    case F_mdl::kAdd:
      level += w;
      break;
    case F_mdl::kSub:
      level -= w;
      break;
    case F_mdl::kMul:
      level *= w;
      break;
    case F_mdl::kDiv:
      if (w == 0) {
        return false;
      }
      level /= w;
      break;
    default:
      return false;
  }
  return std::isfinite(level);
}

}  // namespace

std::optional<WalkResult> ReferenceWalk(const F_mdl::Slot& slot, double x) {
  const std::size_t last = slot.FCodeLen;
  if (last >= F_mdl::kCodeSize) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i <= last; ++i) {
    if (F_mdl::OperationOf(slot.FCode[i]) > F_mdl::kDiv) {
      return std::nullopt;
    }
  }

  std::array<double, F_mdl::kLevelCount> levels{};
  std::size_t depth = 0;
  std::size_t constant = 0;
  const WalkResult failed{};
  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint8_t v = slot.FCode[i];
    const int operation = F_mdl::OperationOf(v);
    switch (F_mdl::ClassOf(v)) {
      case F_mdl::CodeClass::kNone:
        break;
      case F_mdl::CodeClass::kConstant:
        if (constant >= F_mdl::kConstSize ||
            !Apply(operation, levels[depth], slot.FConst[constant])) {
          return failed;
        }
        ++constant;
        break;
      case F_mdl::CodeClass::kOpen:
        if (depth + 1 >= F_mdl::kLevelCount) {
          return failed;
        }
        levels[++depth] = 0;
        break;
      case F_mdl::CodeClass::kX:
        if (!Apply(operation, levels[depth], x)) {
          return failed;
        }
        break;
      case F_mdl::CodeClass::kClose:
        if (depth == 0) {
          return failed;
        }
        --depth;
        if (!Apply(operation, levels[depth], levels[depth + 1])) {
          return failed;
        }
        break;
    }
  }
  return WalkResult{true, levels[0]};
}

}  // namespace FuzzChecks

// The walk that the evaluator's faster form must agree with: levels that
// start at 0, operations strictly from left to right, and failure at the
// first step that leaves the finite doubles.
#include "fuzz/ReferenceWalk.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace FuzzChecks {

namespace {

constexpr std::uint8_t kLastConstant = 34;
constexpr std::uint8_t kOpening = 35;
constexpr std::uint8_t kFirstVariable = 36;
constexpr std::uint8_t kLastVariable = 69;
constexpr std::uint8_t kFirstClosing = 70;
constexpr std::uint8_t kLastClosing = 103;
constexpr std::uint8_t kVariableBias = 35;
constexpr std::uint8_t kClosingBias = 69;
constexpr int kDivide = 4;

// The operation a byte carries: 0 for bytes without one (openings and the
// skipped bytes).
int OperationOf(std::uint8_t v) {
  if (v >= 1 && v <= kLastConstant) {
    return v;
  }
  if (v >= kFirstVariable && v <= kLastVariable) {
    return v - kVariableBias;
  }
  if (v >= kFirstClosing && v <= kLastClosing) {
    return v - kClosingBias;
  }
  return 0;
}

bool Apply(int operation, double& level, double w) {
  switch (operation) {
    case 1:
      level += w;
      break;
    case 2:
      level -= w;
      break;
    case 3:
      level *= w;
      break;
    case kDivide:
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
    if (OperationOf(slot.FCode[i]) > kDivide) {
      return std::nullopt;
    }
  }

  std::array<double, F_mdl::kLevelCount> levels{};
  std::size_t depth = 0;
  std::size_t constant = 0;
  const WalkResult failed{};
  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint8_t v = slot.FCode[i];
    const int operation = OperationOf(v);
    if (v >= 1 && v <= kLastConstant) {
      if (constant >= F_mdl::kConstSize ||
          !Apply(operation, levels[depth], slot.FConst[constant])) {
        return failed;
      }
      ++constant;
    } else if (v == kOpening) {
      if (depth + 1 >= F_mdl::kLevelCount) {
        return failed;
      }
      levels[++depth] = 0;
    } else if (v >= kFirstVariable && v <= kLastVariable) {
      if (!Apply(operation, levels[depth], x)) {
        return failed;
      }
    } else if (v >= kFirstClosing && v <= kLastClosing) {
      if (depth == 0) {
        return failed;
      }
      --depth;
      if (!Apply(operation, levels[depth], levels[depth + 1])) {
        return failed;
      }
    }
  }
  return WalkResult{true, levels[0]};
}

}  // namespace FuzzChecks

// A plain walk over a slot's byte code for the four arithmetic operations
// only: what CalcF must compute, bit for bit, for such code.
#pragma once

#include <optional>

#include "formula/machine/SlotTable.h"

namespace FuzzChecks {

struct WalkResult {
  bool ok = false;
  double y = 0;
};

// The result for code that uses only "+", "-", "*", "/" (with bytes that are
// skipped) and whose FCodeLen lies inside FCode; nullopt for any other code.
std::optional<WalkResult> ReferenceWalk(const F_mdl::Slot& slot, double x);

}  // namespace FuzzChecks

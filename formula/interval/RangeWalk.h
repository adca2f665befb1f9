// The byte walk over ranges: the slot's codes read as WalkF reads them, with
// a range in every level instead of a number.
#pragma once

#include <cstdint>

#include "formula/interval/CodeWalk.h"
#include "formula/interval/Range.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl::interval {

// Working storage of the walk over ranges, one instance for the module
// (gRangeWalk).
using RangeWalkState = CodeWalkState<Range>;

extern RangeWalkState gRangeWalk;

// Operation op on a level's range a with operand w, as ApplyOperation.
Range EncloseOperation(std::uint8_t op, Range a, Range w, Verdict& verdict);

// The walk of a valid slot over the finite x-range: the range of y and the
// verdict over every x of it.
Range WalkRange(const Slot& slot, Range x, Verdict& verdict);

}  // namespace F_mdl::interval

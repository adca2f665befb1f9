// The compiled form run over many abscissas at once: each step of a slot's
// program runs over a whole block of values before the next one starts, so
// the arithmetic steps vectorise and the fixed cost of a call is paid once
// per block instead of once per point. The library functions and the power
// rule are the same scalar functions the per-point handlers call, applied to
// one element at a time, and every failure rule is applied per element, so
// each element comes out bit for bit as CalcF gives it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formula/compiled/Instructions.h"
#include "formula/compiled/block/BlockStorage.h"

namespace F_mdl {

// ok[i] and ys[i] as CalcF(slot, xs[i], ys[i]) would leave them, for the
// program compiled from slot (its steps); ys and ok are at least as long as
// xs. False, touching neither, for a program the runner cannot plan: one
// that walks the byte code or fails outright, or whose steps need more room
// than a block keeps. The caller then evaluates point by point.
bool RunBlocks(const std::vector<Step>& steps, std::int32_t slot, std::span<const double> xs,
               std::span<double> ys, std::span<bool> ok);

// Whether this processor runs the copy.
bool CanRun(KernelCopy copy);

// The copy RunBlocks uses: the widest the processor has, unless a test
// chose another (testing/KernelCopies.h).
KernelCopy& KernelCopySetting();

}  // namespace F_mdl

// The compiled form run over many abscissas at once: each step of a slot's
// program runs over a whole block of values before the next one starts, so
// the arithmetic steps vectorise and the fixed cost of a call is paid once
// per block instead of once per point. The library functions and the power
// rule are the same scalar functions the per-point handlers call, applied to
// one element at a time, and every failure rule is applied per element, so
// each element comes out bit for bit as CalcF gives it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formula/compiled/Instructions.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {

// Values per block; a longer span is worked through block by block.
inline constexpr std::size_t kBlockSize = 128;

// Working storage of the runner, one instance for the module like the
// walk's (gBlock, defined with the engine's other state in EngineState.cpp):
// the running values, a second lane for a step's inner value, the values
// put aside (one lane per spill position), the elements failed on the way,
// and the abscissas of the last, partial block.
struct BlockStorage {
  using Lane = std::array<double, kBlockSize>;
  alignas(64) Lane acc{};
  alignas(64) Lane tmp{};
  alignas(64) Lane xPad{};
  alignas(64) std::array<std::uint8_t, kBlockSize> failed{};
  alignas(64) std::array<Lane, kLevelCount> spill{};
  const double* x = nullptr;  // the block's abscissas
};
extern BlockStorage gBlock;

// ok[i] and ys[i] as CalcF(slot, xs[i], ys[i]) would leave them, for the
// program compiled from slot (its steps). A program that walks the byte code
// or fails outright, or whose steps need more room than a block keeps, is
// handed to CalcF element by element. ys and ok are at least as long as xs.
void RunBlocks(const std::vector<Step>& steps, std::int32_t slot, std::span<const double> xs,
               std::span<double> ys, std::span<bool> ok);

// The copies of the block kernels: for the instruction set of every x86-64
// processor, and for AVX2. They give the same values; the runner takes the
// widest the processor has.
enum class KernelCopy : std::uint8_t { kPlain, kWide };

// Whether this processor runs the copy.
bool CanRun(KernelCopy copy);

// Makes RunBlocks use the copy from now on, so that the tests and the fuzz
// checks can run both; false, changing nothing, when the processor cannot
// run it.
bool UseKernelCopy(KernelCopy copy);
KernelCopy KernelCopyInUse();

}  // namespace F_mdl

// What the block runner, its planner, kernels and delivery share: the block's
// size, the runner's working storage and the kernels' copies. Its own header
// so that the pieces the runner calls need not include the runner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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

// The copies of the block kernels: for the instruction set of every x86-64
// processor, and for AVX2. They give the same values; the runner takes the
// widest the processor has.
enum class KernelCopy : std::uint8_t { kPlain, kWide };

}  // namespace F_mdl

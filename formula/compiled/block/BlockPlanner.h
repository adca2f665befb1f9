// The plan of a block run: the kernels that a program's steps become, in
// the order they run, each with the step it stands for. The runner keeps a
// plan per slot until it is asked for other steps or another copy of the
// kernels, so a slot plotted again and again is planned once.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "formula/ByteCode.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/block/BlockKernels.h"
#include "formula/compiled/block/BlockStorage.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl::block {

struct PlannedKernel {
  Kernel run = nullptr;
  const Step* step = nullptr;
};

class BlockPlan {
 public:
  // Plans steps for copy unless this plan is theirs already. False when
  // they cannot run in blocks (a step without kernels), and then the plan
  // is empty.
  bool Prepare(const std::vector<Step>& steps, KernelCopy copy);

  std::span<const PlannedKernel> kernels() const { return kernels_; }
  // Some step checks a discarded value: gBlock.failed is in use.
  bool checks() const { return checks_; }
  // The first step reads the accumulator, which starts at 0 as in CalcF.
  bool startsFromZero() const { return startsFromZero_; }

 private:
  bool Plan(KernelCopy copy);

  std::vector<Step> steps_;  // what the kernels stand for, kept with them
  KernelCopy copy_ = KernelCopy::kPlain;
  bool planned_ = false;
  bool checks_ = false;
  bool startsFromZero_ = false;
  std::vector<PlannedKernel> kernels_;
};

// A plan per slot number, made on the slot's first block run (defined with
// the engine's other state in EngineState.cpp).
extern std::vector<BlockPlan> gPlans;

}  // namespace F_mdl::block

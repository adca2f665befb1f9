// The choice of the block kernels' copy, for the tests and the fuzz checks
// that run both copies on the same processor.
#pragma once

#include "formula/compiled/block/BlockStorage.h"

namespace F_mdl {

// Makes CalcFBlock use the copy from now on; false, changing nothing, when
// the processor cannot run it.
bool UseKernelCopy(KernelCopy copy);

// The copy CalcFBlock uses now.
KernelCopy KernelCopyInUse();

}  // namespace F_mdl

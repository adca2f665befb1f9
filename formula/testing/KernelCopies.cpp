/*
 * Reads and writes the one setting that names the kernels' copy, asking CanRun before writing.
 */
#include "formula/testing/KernelCopies.h"

#include "formula/compiled/block/BlockRunner.h"

namespace F_mdl {

bool UseKernelCopy(KernelCopy copy) {
  if (!CanRun(copy)) return false;
  KernelCopySetting() = copy;
  return true;
}

KernelCopy KernelCopyInUse() { return KernelCopySetting(); }

}  // namespace F_mdl

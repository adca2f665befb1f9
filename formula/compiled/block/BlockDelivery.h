// Delivery of a block's results: the accumulator's values where they are
// finite and no check failed, and a verdict for every element.
#pragma once

#include <cstddef>

#include "formula/compiled/block/BlockStorage.h"

namespace F_mdl::block {

// A whole block: y[i] and good[i] for its kBlockSize elements, y[i] left
// alone where the element failed. Checks: the block ran checks, and
// gBlock.failed holds the elements that failed on the way.
using Delivery = void (*)(double* y, bool* good);
Delivery DeliveryFor(bool checks, KernelCopy copy);

// The same for the first count elements of the last, partial block.
void DeliverPart(std::size_t count, bool checks, double* y, bool* good);

}  // namespace F_mdl::block

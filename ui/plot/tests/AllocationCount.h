// Counts the allocations of the whole test program while `counting` is set
// (the global operator new is replaced in AllocationCount.cpp).
#pragma once

#include <cstddef>

namespace allocation_count {
extern bool counting;
extern std::size_t allocations;
}  // namespace allocation_count

// In a file of its own, so that no call of new or delete is inlined into
// code that would then see malloc paired with delete.
#include "ui/plot/tests/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace allocation_count {
bool counting = false;
std::size_t allocations = 0;
}  // namespace allocation_count

void* operator new(std::size_t size) {
  if (allocation_count::counting) ++allocation_count::allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

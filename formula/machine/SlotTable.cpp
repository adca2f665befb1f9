// The slot table: one entry per formula of the list, dimensioned by InitF.
// Every lookup by number goes through FindSlot, so a bad number is refused,
// never read.
#include "formula/machine/SlotTable.h"

namespace F_mdl {

Slot* FindSlot(std::int32_t slot) {
  std::vector<Slot>& table = Slots();
  if (slot < 0 || slot > kMaxSlot) return nullptr;
  const auto index = static_cast<std::size_t>(slot);
  if (index >= table.size()) return nullptr;
  return &table[index];
}

}  // namespace F_mdl

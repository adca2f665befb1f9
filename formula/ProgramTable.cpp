// The program table: the compiled form of every slot kept in step with the
// slot's codes, and the entries CalcF jumps through.
#include "formula/ProgramTable.h"

#include <algorithm>

#include "formula/compiled/ProgramBuilder.h"

namespace F_mdl {

void RebuildProgram(std::int32_t slot) {
  const std::vector<Slot>& slots = Slots();
  const bool resized = gPrograms.size() != slots.size();
  if (resized) {
    // A slot without a compiled form yet is walked; the next call compiles it.
    const std::size_t kept = std::min(gPrograms.size(), slots.size());
    gPrograms.resize(kept);
    for (std::size_t i = kept; i < slots.size(); ++i) {
      gPrograms.push_back(WalkProgram(static_cast<std::uint32_t>(i)));
    }
  }
  const Slot* s = FindSlot(slot);
  if (s != nullptr) {
    const auto index = static_cast<std::uint32_t>(slot);
    BuildProgram(*s, index, gPrograms[index]);
    gEntries[index] = ProgramEntry{gPrograms[index].code.front().run, gPrograms[index].code.data()};
  }
  // Only a new table moves the other programs; otherwise their entries stand.
  if (!resized) return;
  for (std::size_t i = 0; i < kBeyondSlots; ++i) {
    const Instr* first = i < gPrograms.size() ? gPrograms[i].code.data() : &kFailingInstruction;
    gEntries[i] = ProgramEntry{first->run, first};
  }
}

}  // namespace F_mdl

// The evaluation machine: the plain walk over the byte code, and CalcF,
// which runs the compiled form kept for every slot beside the slot table.
#include "formula/machine/Evaluator.h"

#include <algorithm>
#include <array>
#include <vector>

#include "formula/F_mdl.h"
#include "formula/compiled/BlockRunner.h"
#include "formula/compiled/Instructions.h"
#include "formula/compiled/ProgramBuilder.h"
#include "formula/compiled/ProgramText.h"
#include "formula/machine/FunctionLibrary.h"
#include "formula/machine/PowerRule.h"

namespace F_mdl {

namespace {

EvaluatorState gState;

// Compiled form of slot i at index i, sized like the slot table.
std::vector<Program> gPrograms;

// The first instruction of every possible slot number, which is all CalcF
// needs, and one more entry that every other number is sent to: a slot
// outside the table gets a list that fails at once, so CalcF neither reads
// the table nor needs its size.
constexpr std::size_t kBeyondSlots = kMaxSlot + 1;
struct Entry {
  Handler run;  // the first instruction's handler, ready for the jump
  const Instr* first;
};
constinit std::array<Entry, kBeyondSlots + 1> gEntries = [] {
  std::array<Entry, kBeyondSlots + 1> entries{};
  entries.fill(Entry{kFailingInstruction.run, &kFailingInstruction});
  return entries;
}();

// Applies an operation to a level; false when the step has no finite value.
bool ApplyToLevel(double& level, std::uint8_t op, double w) {
  const double value = ApplyOperation(op, level, w);
  if (!IsFinite(value)) return false;
  level = value;
  return true;
}

}  // namespace

EvaluatorState& Evaluator() { return gState; }

double ApplyOperation(std::uint8_t op, double a, double w) {
  switch (op) {
    case kAdd:
      return a + w;
    case kSub:
      return a - w;
    case kMul:
      return a * w;
    case kDiv:
      return a / w;
    case kPow:
      return PowerRule(a, w);
    default:
      return ApplyFunction(op, w);
  }
}

bool WalkF(std::int32_t slot, double x, double& y) {
  const Slot* s = FindSlot(slot);
  if (s == nullptr) return false;
  EvaluatorState& m = gState;
  m.FDepth = 0;
  m.FConstIdx = 0;
  m.FLevel[0] = 0.0;
  const std::size_t last = s->FCodeLen;
  if (last >= kCodeSize) return false;

  for (std::size_t i = 0; i <= last; ++i) {
    const std::uint8_t v = s->FCode[i];
    switch (ClassOf(v)) {
      case CodeClass::kNone:  // not a code: skipped
        break;
      case CodeClass::kConstant:
        if (m.FConstIdx >= kConstSize) return false;
        if (!ApplyToLevel(m.FLevel[m.FDepth], v, s->FConst[m.FConstIdx])) return false;
        ++m.FConstIdx;
        break;
      case CodeClass::kOpen:
        if (m.FDepth + 1u >= kLevelCount) return false;
        ++m.FDepth;
        m.FLevel[m.FDepth] = 0.0;
        break;
      case CodeClass::kX:
        if (!ApplyToLevel(m.FLevel[m.FDepth], OperationOf(v), x)) return false;
        break;
      case CodeClass::kClose: {
        if (m.FDepth == 0) return false;
        --m.FDepth;
        const double closed = m.FLevel[m.FDepth + 1u];
        if (!ApplyToLevel(m.FLevel[m.FDepth], OperationOf(v), closed)) return false;
        break;
      }
    }
  }
  y = m.FLevel[0];
  return true;
}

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
    gEntries[index] = Entry{gPrograms[index].code.front().run, gPrograms[index].code.data()};
  }
  // Only a new table moves the other programs; otherwise their entries stand.
  if (!resized) return;
  for (std::size_t i = 0; i < kBeyondSlots; ++i) {
    const Instr* first = i < gPrograms.size() ? gPrograms[i].code.data() : &kFailingInstruction;
    gEntries[i] = Entry{first->run, first};
  }
}

std::string DescribeProgram(std::int32_t slot) {
  const auto index = static_cast<std::uint32_t>(slot);
  if (index >= gPrograms.size()) return "no program";
  return Describe(gPrograms[index].steps);
}

bool CalcF(std::int32_t slot, double x, double& y) {
  // A choice rather than a jump: the slot number is data.
  const auto number = static_cast<std::uint32_t>(slot);
  const std::size_t index = number < kBeyondSlots ? number : kBeyondSlots;
  const Entry& entry = gEntries[index];
  return entry.run(entry.first, x, 0.0, y, gState.FLevel.data());
}

void CalcFBlock(std::int32_t slot, std::span<const double> xs, std::span<double> ys,
                std::span<bool> ok) {
  // The same slots as CalcF: those below kBeyondSlots with a compiled form.
  const auto number = static_cast<std::uint32_t>(slot);
  if (number >= kBeyondSlots || number >= gPrograms.size()) {
    std::fill_n(ok.begin(), std::min(xs.size(), ok.size()), false);
    return;
  }
  RunBlocks(gPrograms[number].steps, slot, xs, ys, ok);
}

}  // namespace F_mdl

// Input: a slot of the table and a formula text.
// Output: the text translated into the slot, and where SetF and the
// reference part ways (empty when they agree).
#include "formula/tests/reference/TranslateAgainstReference.h"

#include <bit>
#include <cstdint>

#include "formula/F_mdl.h"
#include "formula/ProgramTable.h"
#include "formula/machine/SlotTable.h"
#include "formula/testing/ProgramText.h"
#include "formula/tests/reference/ReferenceBuilder.h"
#include "formula/tests/reference/ReferenceTranslator.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl::reference {

namespace {

// Walks the whole fixed table, not just the codes up to FCodeLen, so what a failed or shorter
// translation left beyond its end counts too.
std::string FirstDifferentCode(const Slot& mine, const Slot& theirs) {
  for (std::size_t k = 0; k < kCodeSize; ++k) {
    if (mine.FCode[k] != theirs.FCode[k]) {
      return "code at " + std::to_string(k) + ": " + std::to_string(mine.FCode[k]) + " against " +
             std::to_string(theirs.FCode[k]);
    }
  }
  return {};
}

// The values in the message have the six decimals of std::to_string, so two constants that differ
// only in their last bits print alike; the index still tells which one it is.
std::string FirstDifferentConstant(const Slot& mine, const Slot& theirs) {
  for (std::size_t k = 0; k < kConstSize; ++k) {
    // Bits, not values: -0 and 0 are different constants.
    if (std::bit_cast<std::uint64_t>(mine.FConst[k]) !=
        std::bit_cast<std::uint64_t>(theirs.FConst[k])) {
      return "constant " + std::to_string(k) + ": " + std::to_string(mine.FConst[k]) + " against " +
             std::to_string(theirs.FConst[k]);
    }
  }
  return {};
}

}  // namespace

// Compares from coarse to fine and returns at the first mismatch, so a differing verdict is
// reported as such and not as the differing codes that come with it.
std::string TranslateAgainstReference(std::int32_t slot, std::string_view text) {
  const Slot* target = FindSlot(slot);
  if (target == nullptr) return "no slot " + std::to_string(slot);
  // This has to be a copy made before SetF, which writes into the slot in place; the reference
  // must start from the same remains.
  const Slot before = *target;
  SetF(slot, text);
  const Translation theirs = Translate(before, text);
  const Slot& mine = *target;

  if (mine.FErr != theirs.slot.FErr) {
    return std::string("verdict ") + (mine.FErr ? "failed" : "translated") + " against " +
           (theirs.slot.FErr ? "failed" : "translated");
  }
  if (mine.FErrText != theirs.slot.FErrText) {
    return "message \"" + mine.FErrText + "\" against \"" + theirs.slot.FErrText + "\"";
  }
  if (mine.FCodeLen != theirs.slot.FCodeLen) {
    return "FCodeLen " + std::to_string(mine.FCodeLen) + " against " +
           std::to_string(theirs.slot.FCodeLen);
  }
  if (std::string problem = FirstDifferentCode(mine, theirs.slot); !problem.empty()) {
    return problem;
  }
  if (std::string problem = FirstDifferentConstant(mine, theirs.slot); !problem.empty()) {
    return problem;
  }
  // The working text is not part of the slot, so it needs a comparison of its own.
  if (WorkingText() != theirs.working) {
    return "working text \"" + WorkingText() + "\" against \"" + theirs.working + "\"";
  }
  // Verdict, codes and constants agree by now, so a difference here points to how the program was
  // built from them. The index below relies on the null check above.
  const Program expected = ReferenceProgram(theirs.slot, static_cast<std::uint32_t>(slot));
  const Program& program = gPrograms[static_cast<std::size_t>(slot)];
  if (std::string problem = FirstProgramDifference(program, expected); !problem.empty()) {
    return "program, " + problem + ": \"" + Describe(program.steps) + "\" against \"" +
           Describe(expected.steps) + "\"";
  }
  return {};
}

}  // namespace F_mdl::reference

// The translation side of the module's entry points: dimensioning the slot
// table, translating a text into a slot, and reading a slot's outcome. The
// evaluation side is CalcF.cpp.
#include "formula/F_mdl.h"

#include <algorithm>

#include "formula/ProgramTable.h"
#include "formula/machine/SlotTable.h"
#include "formula/translate/BracketPasses.h"
#include "formula/translate/ParseF.h"
#include "formula/translate/PrepareText.h"
#include "formula/translate/ResolveBrackets.h"
#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {

static_assert(kSlotCount == kMaxSlot + 1 && kMaxFormulaLength == kMaxTextLength,
              "the public limits are those of the slot table");

void InitF(std::int32_t n) {
  // A negative n leaves no slot at all; above the last slot number the table
  // stops at it, since no larger number can be addressed.
  const std::int32_t last = std::min(n, kMaxSlot);
  std::vector<Slot>& table = Slots();
  table.assign(last < 0 ? 0 : static_cast<std::size_t>(last) + 1, Slot{});
  for (std::int32_t slot = 0; slot <= last; ++slot) RebuildProgram(slot);
}

void SetF(std::int32_t slot, std::string_view text) {
  Slot* target = FindSlot(slot);
  if (target == nullptr) return;
  target->FErr = true;
  Translator().FCur = static_cast<std::uint8_t>(slot);

  // Each stage works on what the previous one left; the first fault wins.
  const bool failed = PrepareText(text) || BracketFuncPow() || BracketMulDiv() || ParseF();
  if (!failed) {
    ResolveBrackets();
    target->FErr = false;
    target->FErrText.clear();
  }
  RebuildProgram(slot);
}

bool SlotExists(std::int32_t slot) { return FindSlot(slot) != nullptr; }

bool GetFErr(std::int32_t slot) {
  const Slot* target = FindSlot(slot);
  return target == nullptr || target->FErr;
}

std::string GetFErrText(std::int32_t slot) {
  const Slot* target = FindSlot(slot);
  if (target == nullptr) return std::string(kMsgNoSuchSlot);
  return target->FErrText;
}

std::vector<std::uint8_t> GetFCode(std::int32_t slot) {
  const Slot* target = FindSlot(slot);
  if (target == nullptr) return {};
  const std::size_t count = std::min<std::size_t>(target->FCodeLen + std::size_t{1}, kCodeSize);
  return std::vector<std::uint8_t>(target->FCode.begin(),
                                   target->FCode.begin() + static_cast<std::ptrdiff_t>(count));
}

double GetFConst(std::int32_t slot, std::int32_t k) {
  const Slot* target = FindSlot(slot);
  if (target == nullptr || k < 0 || k >= static_cast<std::int32_t>(kConstSize)) return 0.0;
  return target->FConst[static_cast<std::size_t>(k)];
}

}  // namespace F_mdl

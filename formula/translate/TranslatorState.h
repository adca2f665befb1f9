// The translator's working storage: one instance for the whole module, shared by
// all slots, since only one translation ever runs at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/machine/SlotTable.h"

namespace F_mdl {

// Token classes kept in TokClass.
inline constexpr std::uint8_t kClassOperator = 1;
inline constexpr std::uint8_t kClassFunction = 2;
inline constexpr std::uint8_t kClassBracket = 3;
inline constexpr std::uint8_t kClassNumber = 4;
inline constexpr std::uint8_t kClassX = 5;

// Bracket codes kept in TokCode.
inline constexpr std::uint8_t kOpenBracket = 1;
inline constexpr std::uint8_t kCloseBracket = 2;

struct TranslatorState {
  std::array<char, kBufSize> FBuf{};  // working text; zeros after its end
  std::uint8_t FBufEnd = 0;           // position of the last character
  std::int32_t FPos = -1;             // last character consumed by the tokeniser
  std::uint8_t FConstIdx = 0;         // constants stored so far
  std::uint8_t TokClass = 0;
  std::uint8_t TokCode = 0;
  std::uint8_t FCur = 0;  // slot being translated
};

// The one instance. Constant-initialised, so that reaching it costs no
// guard on every character the stages read.
inline constinit TranslatorState gTranslatorState{};

inline TranslatorState& Translator() { return gTranslatorState; }

// The working-text character at pos; every position outside FBuf reads as 0,
// which is the end mark the scans stop at.
inline char BufAt(std::int32_t pos) {
  if (pos < 0 || pos >= static_cast<std::int32_t>(kBufSize)) return 0;
  return gTranslatorState.FBuf[static_cast<std::size_t>(pos)];
}

// The slot being translated. Should FCur name no slot (a stage driven on its
// own without InitF), a scratch slot takes the writes instead.
Slot& CurrentSlot();

// Leaves message in the current slot and reports failure (true), so that a
// stage can end with `return Fail(...)`.
bool Fail(std::string_view message);

// The working text as the last translation left it: up to the first 0.
std::string WorkingText();

// Replaces the working text (cut to FBuf's size), so that a later stage can be
// run on a text the earlier ones would never produce.
void SetWorkingText(std::string_view text);

}  // namespace F_mdl

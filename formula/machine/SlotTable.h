// The slot table shared by the translator and the evaluator.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace F_mdl {

inline constexpr std::int32_t kMaxSlot = 255;       // the slot number fits one byte
inline constexpr std::size_t kCodeSize = 201;       // FCode positions 0..200
inline constexpr std::size_t kConstSize = 101;      // FConst indices 0..100
inline constexpr std::size_t kBufSize = 256;        // FBuf positions 0..255
inline constexpr std::size_t kLevelCount = 151;     // FLevel indices 0..150
inline constexpr std::size_t kMaxTextLength = 150;  // characters of a formula text

struct Slot {
  std::array<std::uint8_t, kCodeSize> FCode{};
  std::array<double, kConstSize> FConst{};
  std::uint8_t FCodeLen = 0;
  bool FErr = false;
  std::string FErrText;
};

// The table dimensioned by InitF; empty before the first InitF. It is kept
// with the engine's other state in EngineState.cpp.
std::vector<Slot>& Slots();

// The slot, or nullptr when the number lies outside the dimensioned table.
Slot* FindSlot(std::int32_t slot);

}  // namespace F_mdl

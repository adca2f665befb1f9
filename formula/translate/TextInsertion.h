// One character put into the working text, inline for the Wrap steps of the
// bracket passes (and reachable by the tests).
#pragma once

#include <cstdint>
#include <cstring>

#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"

namespace F_mdl {

// Moves FBuf[p..FBufEnd] one position right and stores c at p. True (with the
// too-complex message) when the working text is full or p lies outside
// 0..FBufEnd+1.
inline bool InsertIntoText(std::int32_t p, char c) {
  TranslatorState& state = Translator();
  const std::int32_t end = state.FBufEnd;
  if (end + 1 >= static_cast<std::int32_t>(kBufSize) || p < 0 || p > end + 1) {
    return Fail(kMsgTooComplex);
  }
  char* at = state.FBuf.data() + p;
  std::memmove(at + 1, at, static_cast<std::size_t>(end + 1 - p));
  *at = c;
  state.FBufEnd = static_cast<std::uint8_t>(end + 1);
  return false;
}

}  // namespace F_mdl

// The translator's steps that the tests drive one by one.
#pragma once

#include <cstdint>

namespace F_mdl {

// InsertIntoText, out of line: moves FBuf[p..FBufEnd] one position right and
// stores c at p. True (with the too-complex message) when the working text
// is full or p lies outside 0..FBufEnd+1.
bool InsertChar(std::int32_t p, char c);

}  // namespace F_mdl

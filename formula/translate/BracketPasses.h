// The stages that make precedence: the evaluator works strictly left to right
// inside each bracket level, so function calls, powers, products and quotients
// are put into brackets of their own in the working text.
#pragma once

#include <cstdint>

namespace F_mdl {

// Function-name check, brackets around function calls, first-character check
// for "^", brackets around powers. True when it failed (message written).
bool BracketFuncPow();

// First-character check for "*" and "/", brackets around products and
// quotients. True when it failed (message written).
bool BracketMulDiv();

// Moves FBuf[p..FBufEnd] one position right and stores c at p. True (with the
// too-complex message) when the working text is full or p lies outside 0..FBufEnd+1.
bool InsertChar(std::int32_t p, char c);

}  // namespace F_mdl

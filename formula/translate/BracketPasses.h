// The stages that make precedence: the evaluator works strictly left to right
// inside each bracket level, so function calls, powers, products and quotients
// are put into brackets of their own in the working text.
#pragma once

namespace F_mdl {

// Function-name check, brackets around function calls, first-character check
// for "^", brackets around powers. True when it failed (message written).
bool BracketFuncPow();

// First-character check for "*" and "/", brackets around products and
// quotients. True when it failed (message written).
bool BracketMulDiv();

}  // namespace F_mdl

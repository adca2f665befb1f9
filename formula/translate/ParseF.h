// Fourth stage of a translation: reads the bracketed working text token by
// token, checks that operands and operators alternate, stores the numbers and
// writes one code per operand or bracket.
#pragma once

namespace F_mdl {

// The whole stage. True when it failed (message in the current slot).
bool ParseF();

}  // namespace F_mdl

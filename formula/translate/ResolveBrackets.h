// Last stage of a translation: moves the operator or function that a bracket
// pair carries from its opening bracket, where the tokeniser saw it, to its
// closing bracket, where the evaluator needs it.
#pragma once

namespace F_mdl {

// Rewrites the bracket codes of the current slot in place.
void ResolveBrackets();

}  // namespace F_mdl

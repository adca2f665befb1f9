// Last stage of a translation: moves the operator or function that a bracket
// pair carries from its opening bracket, where the tokeniser saw it, to its
// closing bracket, where the evaluator needs it.
#pragma once

#include <cstdint>

namespace F_mdl {

// Rewrites the bracket codes of the current slot in place.
void ResolveBrackets();

// Rewrites the pending opening at position i to kOpenCode and its partner to
// the CloseCode of the operation the opening carried.
void MatchBracket(std::int32_t i);

}  // namespace F_mdl

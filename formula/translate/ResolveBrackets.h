// Last stage of a translation: moves the operator or function that a bracket
// pair carries from its opening bracket, where the tokeniser saw it, to its
// closing bracket, where the evaluator needs it.
#pragma once

#include <cstdint>

namespace F_mdl {

// Rewrites the bracket codes of the current slot in place.
void ResolveBrackets();

// Rewrites the opening bracket at position i to 35 and its partner to 69 + the
// pending code it carried.
void MatchBracket(std::int32_t i);

}  // namespace F_mdl

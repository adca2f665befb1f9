// Fourth stage of a translation: reads the bracketed working text token by
// token, checks that operands and operators alternate, stores the numbers and
// writes one code per operand or bracket.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace F_mdl {

struct Keyword {
  std::string_view word;
  std::uint8_t tokClass;
  std::uint8_t tokCode;
};

// Operators, function names and brackets, in the order the tokeniser tries them.
std::span<const Keyword> Keywords();

enum class TokenOutcome { Token, End, Failed };

// Reads one token after FPos. Failed means the message is already written: an
// unidentifiable word, or a number that would overflow the constant table.
TokenOutcome NextToken();

// On a full match of word at FPos + 1, moves FPos past it and reports true.
bool MatchWord(std::string_view word);

// Writes the code of the current token (bracket, number or "x") built from the
// pending code. True (with the too-complex message) when FCode is full.
bool EmitCode(std::uint8_t pending);

// The whole stage. True when it failed (message in the current slot).
bool ParseF();

}  // namespace F_mdl

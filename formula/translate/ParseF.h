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

// The keyword of a function code 6..34, or an empty view.
std::string_view FunctionName(std::uint8_t code);

// Code arithmetic shared with bracket resolution and the disassembler.
inline constexpr std::uint8_t kCodePlus = 1;
inline constexpr std::uint8_t kCodeMinus = 2;
inline constexpr std::uint8_t kPendingNone = kCodePlus;  // nothing before the operand
inline constexpr std::uint8_t kCodeXBase = 35;           // "x" is 35 + pending
inline constexpr std::uint8_t kCodeOpenLevel = 35;       // a resolved opening bracket
inline constexpr std::uint8_t kCodeCloseBase = 69;       // a resolved closing is 69 + pending
inline constexpr std::uint8_t kCodeBracketBase = 200;    // "(" is 200 + pending, ")" is 200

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

// Consistency checks of the formula engine and the searches on arbitrary
// input, shared by the fuzz targets and by the regression test that replays
// the seed corpus. Each returns an empty text when every check holds and
// otherwise a description of the first one that failed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace FuzzChecks {

// The input is one formula text, or two separated by a line feed (the second
// goes to slot 1 and serves as the other formula of the crossing search).
std::string CheckFormulaInput(std::string_view data);

// The input is written straight into a slot: byte 0 is FCodeLen, byte 1 the
// number n of code bytes that follow (at most 201), then n codes, then the
// constants as 8-byte doubles in the machine's byte order (at most 101).
std::string CheckByteCodeInput(std::span<const std::uint8_t> data);

// For the fuzz entry points: prints the problem with the input and aborts.
void AbortOnProblem(const std::string& problem, std::span<const std::uint8_t> data);

}  // namespace FuzzChecks

// Input: byte codes (final or still carrying pending bracket codes) and constants.
// Output: one line of the codes as numbers, then their tokens such as
// "+2 ( ( +x )sin )*".
#include "formula/testing/Disassemble.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "formula/ByteCode.h"
#include "formula/machine/SlotTable.h"

namespace F_mdl {
namespace {

// An operation as written in a formula, or "?" for a number that is none.
std::string_view Word(std::uint8_t op) {
  const std::string_view word = WordOf(op);
  return word.empty() ? std::string_view("?") : word;
}

// The shortest text that reads back as the same double, so 0.1 stays 0.1; 24 characters are enough
// for any value. to_chars writes no terminating zero, so the length comes from result.ptr.
std::string NumberText(double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

// constIdx is the caller's running index into the constants. Only an operator code advances it, so
// tokens must be asked for in code order.
std::string Token(std::uint8_t code, const std::vector<double>& constants, std::size_t& constIdx) {
  if (IsOperator(code)) {
    // An operator beyond the last constant shows 0 instead of reading past the vector.
    const double value = constIdx < constants.size() ? constants[constIdx] : 0.0;
    ++constIdx;
    return std::string(Word(code)) + NumberText(value);
  }
  if (code == kOpenCode) return "(";
  if (ClassOf(code) == CodeClass::kX && IsOperator(OperationOf(code))) {
    return std::string(Word(OperationOf(code))) + "x";
  }
  if (ClassOf(code) == CodeClass::kClose) return std::string(")") += Word(OperationOf(code));
  if (code == kPendingClose) return ")";
  // The upper bound keeps the difference below within the operations up to kLastFunction; a higher
  // code falls through to "?".
  if (IsPendingOpen(code) && code <= PendingOpenCode(kLastFunction)) {
    return std::string(Word(static_cast<std::uint8_t>(code - kPendingClose))) + "(";
  }
  return "?";
}

}  // namespace

std::string Disassemble(const std::vector<std::uint8_t>& codes,
                        const std::vector<double>& constants) {
  std::string numbers;
  std::string tokens;
  std::size_t constIdx = 0;
  for (const std::uint8_t code : codes) {
    if (!numbers.empty()) {
      numbers += ' ';
      tokens += ' ';
    }
    numbers += std::to_string(code);
    tokens += Token(code, constants, constIdx);
  }
  return numbers + " | " + tokens;
}

std::string Disassemble(std::int32_t slot) {
  const Slot* s = FindSlot(slot);
  // A slot outside the table gives the bare separator " | ".
  if (s == nullptr) return Disassemble({}, {});
  // FCodeLen is the position of the last code, so 0 still shows one code; a length of 255 would
  // ask for 256 and is cut to the 201 that FCode holds.
  const std::size_t count = std::min<std::size_t>(s->FCodeLen + std::size_t{1}, kCodeSize);
  const auto end = s->FCode.begin() + static_cast<std::ptrdiff_t>(count);
  return Disassemble(std::vector<std::uint8_t>(s->FCode.begin(), end),
                     std::vector<double>(s->FConst.begin(), s->FConst.end()));
}

}  // namespace F_mdl

// Input: byte codes (final or still carrying bracket codes 200..234) and constants.
// Output: one line such as "1 35 35 36 75 72 | +2 ( ( +x )sin )*".
#include "formula/machine/Disassemble.h"

#include <array>
#include <charconv>
#include <string_view>

#include "formula/F_mdl.h"
#include "formula/machine/SlotTable.h"
#include "formula/translate/ParseF.h"

namespace F_mdl {
namespace {

constexpr std::array<std::string_view, 6> kOperatorSymbols{"?", "+", "-", "*", "/", "^"};
constexpr std::uint8_t kLastOperator = 5;
constexpr std::uint8_t kLastPendingFunction = 34;
constexpr std::uint8_t kFirstCloseOperator = kCodeCloseBase + 1;
constexpr std::uint8_t kFirstCloseFunction = kCodeCloseBase + kLastOperator + 1;
constexpr std::uint8_t kLastCloseFunction = kCodeCloseBase + kLastPendingFunction;

// An operator code 1..5 or a function code 6..34 as written in a formula.
std::string_view PendingName(std::uint8_t code) {
  if (code >= 1 && code <= kLastOperator) return kOperatorSymbols[code];
  const std::string_view name = FunctionName(code);
  return name.empty() ? std::string_view("?") : name;
}

std::string NumberText(double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

std::string Token(std::uint8_t code, const std::vector<double>& constants, std::size_t& constIdx) {
  if (code >= 1 && code <= kLastOperator) {
    const double value = constIdx < constants.size() ? constants[constIdx] : 0.0;
    ++constIdx;
    return std::string(kOperatorSymbols[code]) + NumberText(value);
  }
  if (code == kCodeOpenLevel) return "(";
  if (code > kCodeXBase && code <= kCodeXBase + kLastOperator) {
    return std::string(kOperatorSymbols[code - kCodeXBase]) + "x";
  }
  if (code >= kFirstCloseOperator && code <= kLastCloseFunction) {
    const auto carried = static_cast<std::uint8_t>(code - kCodeCloseBase);
    std::string token(")");
    token += code < kFirstCloseFunction ? kOperatorSymbols[carried] : PendingName(carried);
    return token;
  }
  if (code == kCodeBracketBase) return ")";
  if (code > kCodeBracketBase && code <= kCodeBracketBase + kLastPendingFunction) {
    return std::string(PendingName(static_cast<std::uint8_t>(code - kCodeBracketBase))) + "(";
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
  std::vector<double> constants;
  constants.reserve(kConstSize);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(kConstSize); ++k) {
    constants.push_back(GetFConst(slot, k));
  }
  return Disassemble(GetFCode(slot), constants);
}

}  // namespace F_mdl

// Input: UTF-8 bytes, possibly ill-formed.
// Output: code points, with every ill-formed sequence marked invalid.
#include "formula/translate/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace F_mdl {
namespace {

constexpr std::uint8_t kContinuationLow = 0x80;
constexpr std::uint8_t kContinuationHigh = 0xBF;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;

// How many bytes follow a lead byte, and the allowed range of the first of
// them; the narrow ranges rule out overlong forms, surrogates and values above
// U+10FFFF. A zero count marks a byte that cannot start a character.
struct LeadRule {
  int trailing;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
  char32_t initialBits;
};

LeadRule RuleFor(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, kContinuationLow, kContinuationHigh, lead & 0x1Fu};
  if (lead == 0xE0) return {2, 0xA0, kContinuationHigh, lead & 0x0Fu};
  if (lead >= 0xE1 && lead <= 0xEC) return {2, kContinuationLow, kContinuationHigh, lead & 0x0Fu};
  if (lead == 0xED) return {2, kContinuationLow, 0x9F, lead & 0x0Fu};
  if (lead >= 0xEE && lead <= 0xEF) return {2, kContinuationLow, kContinuationHigh, lead & 0x0Fu};
  if (lead == 0xF0) return {3, 0x90, kContinuationHigh, lead & 0x07u};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, kContinuationLow, kContinuationHigh, lead & 0x07u};
  if (lead == 0xF4) return {3, kContinuationLow, 0x8F, lead & 0x07u};
  return {0, 0, 0, 0};
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::span<DecodedChar> out) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size() && count < out.size()) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    ++pos;
    if (lead < kContinuationLow) {
      out[count++] = {lead, true};
      continue;
    }
    const LeadRule rule = RuleFor(lead);
    if (rule.trailing == 0) {
      out[count++] = {kReplacementChar, false};
      continue;
    }
    char32_t codePoint = rule.initialBits;
    bool complete = true;
    for (int k = 0; k < rule.trailing; ++k) {
      const std::uint8_t low = k == 0 ? rule.secondLow : kContinuationLow;
      const std::uint8_t high = k == 0 ? rule.secondHigh : kContinuationHigh;
      if (pos >= text.size()) {
        complete = false;
        break;
      }
      const auto next = static_cast<std::uint8_t>(text[pos]);
      if (next < low || next > high) {
        complete = false;  // the offending byte starts the next character
        break;
      }
      codePoint = (codePoint << 6) | (next & 0x3Fu);
      ++pos;
    }
    out[count++] = complete ? DecodedChar{codePoint, true} : DecodedChar{kReplacementChar, false};
  }
  return count;
}

std::vector<DecodedChar> DecodeUtf8(std::string_view text, std::size_t maxChars) {
  // Every character takes at least one byte.
  std::vector<DecodedChar> result(std::min(maxChars, text.size()));
  result.resize(DecodeUtf8(text, result));
  return result;
}

std::string EncodeUtf8(char32_t codePoint) {
  if (codePoint > kMaxCodePoint || (codePoint >= kSurrogateFirst && codePoint <= kSurrogateLast)) {
    codePoint = kReplacementChar;
  }
  std::string out;
  auto put = [&out](char32_t byte) {
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(byte)));
  };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return out;
}

}  // namespace F_mdl

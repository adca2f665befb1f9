// Input: the formula as typed (UTF-8, any length).
// Output: FBuf holding it without spaces, in small letters, with points for
// commas and balanced brackets; or a message in the current slot.
#include "formula/translate/PrepareText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"
#include "formula/translate/Utf8.h"

namespace F_mdl {
namespace {

constexpr char32_t kCaseShift = U'a' - U'A';

bool IsInAlphabet(char32_t c) {
  return (c >= U'(' && c <= U'/') || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
         c == U'^' || (c >= U'a' && c <= U'z');
}

// The character as it is quoted in the invalid-character message. A NUL would
// cut the message short wherever it is shown, so it is quoted like a broken byte.
std::string QuotedChar(const DecodedChar& c) {
  if (!c.valid || c.codePoint == 0) return EncodeUtf8(kReplacementChar);
  return EncodeUtf8(c.codePoint);
}

}  // namespace

bool PrepareText(std::string_view text) {
  // One character more than allowed is enough to refuse the text.
  std::array<DecodedChar, kMaxTextLength + 1> decoded;
  const std::span<const DecodedChar> chars(decoded.data(), DecodeUtf8(text, decoded));
  if (chars.empty() || chars.size() > kMaxTextLength) return Fail(kMsgNoFormula);

  TranslatorState& state = Translator();
  state.FBuf.fill(0);
  std::size_t j = 0;
  std::int32_t depth = 0;
  for (const DecodedChar& c : chars) {
    char32_t code = c.codePoint;
    if (code == U' ') continue;
    if (!c.valid || !IsInAlphabet(code)) return Fail(InvalidCharMessage(QuotedChar(c)));
    if (code == U',') code = U'.';
    if (code >= U'A' && code <= U'Z') code += kCaseShift;
    if (code == U'(') ++depth;
    if (code == U')' && --depth < 0) return Fail(kMsgMoreClosing);
    // At most 150 characters reach this point, far inside FBuf.
    state.FBuf[j] = static_cast<char>(code);
    ++j;
  }
  if (j == 0) return Fail(kMsgNoFormula);
  if (depth > 0) return Fail(kMsgMoreOpening);
  state.FBufEnd = static_cast<std::uint8_t>(j - 1);
  return false;
}

}  // namespace F_mdl

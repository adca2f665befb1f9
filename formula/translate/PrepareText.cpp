// Input: the formula as typed (UTF-8, any length).
// Output: FBuf holding it without spaces, in small letters, with points for
// commas and balanced brackets; or a message in the current slot.
#include "formula/translate/PrepareText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "formula/translate/TranslatorMessages.h"
#include "formula/translate/TranslatorState.h"
#include "formula/translate/Utf8.h"

namespace F_mdl {
namespace {

constexpr char32_t kCaseShift = U'a' - U'A';

constexpr bool IsInAlphabet(char32_t c) {
  return (c >= U'(' && c <= U'/') || (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
         c == U'^' || (c >= U'a' && c <= U'z');
}

// Every ASCII character as the working text holds it: a comma as a point, a
// capital as its small letter, any other character of the alphabet and the
// space (which is then dropped) as it is; 0 for a character outside the
// alphabet.
constexpr std::array<char, 128> kNormalForm = [] {
  std::array<char, 128> table{};
  table[' '] = ' ';
  for (char32_t c = 0; c < table.size(); ++c) {
    if (!IsInAlphabet(c)) continue;
    char32_t normal = c;
    if (normal == U',') normal = U'.';
    if (normal >= U'A' && normal <= U'Z') normal += kCaseShift;
    table[c] = static_cast<char>(normal);
  }
  return table;
}();

// The character as it is quoted in the invalid-character message. A NUL would
// cut the message short wherever it is shown, so it is quoted like a broken byte.
std::string QuotedChar(const DecodedChar& c) {
  if (!c.valid || c.codePoint == 0) return EncodeUtf8(kReplacementChar);
  return EncodeUtf8(c.codePoint);
}

// The characters of a text of ASCII alone, one per byte, without decoding.
struct AsciiChars {
  std::string_view bytes;
  std::size_t size() const { return bytes.size(); }
  char NormalForm(std::size_t i) const { return kNormalForm[static_cast<unsigned char>(bytes[i])]; }
  DecodedChar At(std::size_t i) const { return {static_cast<unsigned char>(bytes[i]), true}; }
};

// The characters of any text, decoded.
struct DecodedChars {
  std::span<const DecodedChar> chars;
  std::size_t size() const { return chars.size(); }
  char NormalForm(std::size_t i) const {
    const DecodedChar c = chars[i];
    if (!c.valid || c.codePoint >= kNormalForm.size()) return 0;
    return kNormalForm[c.codePoint];
  }
  DecodedChar At(std::size_t i) const { return chars[i]; }
};

// Eight bytes at a time: a byte outside ASCII has its top bit set.
bool IsAscii(std::string_view bytes) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof(word));
    if ((word & kTopBits) != 0) return false;
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  }
  return true;
}

// Steps 1 to 6 on the text's first characters, at most one more than allowed.
// chars comes by value and its size is read once: a store into FBuf could
// alias anything reached through a reference, and would force a reload of
// both at every character.
template <class Chars>
bool Normalise(const Chars chars) {
  const std::size_t count = chars.size();
  if (count == 0 || count > kMaxTextLength) return Fail(kMsgNoFormula);

  TranslatorState& state = Translator();
  state.FBuf.fill(0);
  std::size_t j = 0;
  std::int32_t depth = 0;
  char* const buf = state.FBuf.data();
  for (std::size_t i = 0; i < count; ++i) {
    const char code = chars.NormalForm(i);
    if (code == ' ') continue;
    if (code == 0) return Fail(InvalidCharMessage(QuotedChar(chars.At(i))));
    if (code == '(') ++depth;
    if (code == ')' && --depth < 0) return Fail(kMsgMoreClosing);
    // At most 150 characters reach this point, far inside FBuf.
    buf[j] = code;
    ++j;
  }
  if (j == 0) return Fail(kMsgNoFormula);
  if (depth > 0) return Fail(kMsgMoreOpening);
  state.FBufEnd = static_cast<std::uint8_t>(j - 1);
  return false;
}

}  // namespace

bool PrepareText(std::string_view text) {
  // One character more than allowed is enough to refuse the text. Where
  // those are ASCII, as typed formulas are, each byte is a character.
  const std::string_view head = text.substr(0, kMaxTextLength + 1);
  if (IsAscii(head)) return Normalise(AsciiChars{head});
  std::array<DecodedChar, kMaxTextLength + 1> decoded;
  return Normalise(DecodedChars{{decoded.data(), DecodeUtf8(text, decoded)}});
}

}  // namespace F_mdl

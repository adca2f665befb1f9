// Input: the formula as typed (UTF-8, any length).
// Output: FBuf holding it without spaces, in small letters, with points for
// commas and balanced brackets; or a message in the current slot.
#include "formula/translate/PrepareText.h"

#include <array>
#include <bit>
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
  static constexpr bool kWords = true;
  std::string_view bytes;
  std::size_t size() const { return bytes.size(); }
  char NormalForm(std::size_t i) const { return kNormalForm[static_cast<unsigned char>(bytes[i])]; }
  DecodedChar At(std::size_t i) const { return {static_cast<unsigned char>(bytes[i]), true}; }
  std::uint64_t WordAt(std::size_t i) const {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof(word));
    return word;
  }
};

// The characters of any text, decoded.
struct DecodedChars {
  static constexpr bool kWords = false;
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

// Eight ASCII bytes as one word, and bytes of it by their codes: each test
// below leaves the top bit set in the bytes that pass it. Every byte is below
// 0x80, so no sum carries into the next byte.
using Word = std::uint64_t;
constexpr Word kOnes = 0x0101010101010101u;
constexpr Word kTops = 0x8080808080808080u;

constexpr Word BytesFrom(Word bytes, unsigned lo) { return (bytes + (0x80 - lo) * kOnes) & kTops; }
constexpr Word BytesUpTo(Word bytes, unsigned hi) { return ~(bytes + (0x7F - hi) * kOnes) & kTops; }
constexpr Word BytesIn(Word bytes, unsigned lo, unsigned hi) {
  return BytesFrom(bytes, lo) & BytesUpTo(bytes, hi);
}
constexpr Word BytesEqual(Word bytes, unsigned c) { return BytesIn(bytes, c, c); }

// Byte k of a product by kOnes is the sum of bytes 0 to k, the first
// character being byte 0 where the word is read little-endian.
constexpr bool kWordsInTextOrder = std::endian::native == std::endian::little;
constexpr Word RunningCount(Word tops) { return (tops >> 7) * kOnes; }

// The bytes that normalising keeps as they are: the alphabet without the
// comma (which becomes a point) and the capitals (which become small letters).
constexpr Word KeptAsTyped(Word bytes) {
  return (BytesIn(bytes, '(', '9') & ~BytesEqual(bytes, ',')) | BytesEqual(bytes, '^') |
         BytesIn(bytes, 'a', 'z');
}
static_assert(KeptAsTyped(0x7A615E3930282F2Eu) == kTops);  // "./(09^az"
static_assert(KeptAsTyped(0x415A2C2027607B40u) == 0);      // "@{`' ,ZA"

// The bracket depth after the eight characters, or -1 when it falls below 0
// at one of them.
constexpr std::int32_t DepthAfter(Word bytes, std::int32_t depth) {
  const Word openings = RunningCount(BytesEqual(bytes, '('));
  const Word closings = RunningCount(BytesEqual(bytes, ')'));
  const auto opened = static_cast<std::int32_t>(openings >> 56);
  const auto closed = static_cast<std::int32_t>(closings >> 56);
  // Eight closings at most: from a depth of 8 on no byte can go below 0, and
  // below it each byte of the sum stays inside 0x78..0x8F.
  if (depth < static_cast<std::int32_t>(sizeof(Word))) {
    const Word left = (static_cast<Word>(depth) * kOnes + openings + kTops) - closings;
    if ((left & kTops) != kTops) return -1;
  }
  return depth + opened - closed;
}
static_assert(DepthAfter(0x2929292928282828u, 0) == 0);   // "(((())))"
static_assert(DepthAfter(0x2828282829292929u, 3) == -1);  // "))))(((("
static_assert(DepthAfter(0x2828282829292929u, 4) == 4);

// One character normalised and appended to FBuf: a space dropped, a character
// outside the alphabet refused, the depth kept for the closing-bracket check.
// True when it failed (message written).
template <class Chars>
bool TakeChar(const Chars& chars, std::size_t i, char* buf, std::size_t& j, std::int32_t& depth) {
  const char code = chars.NormalForm(i);
  if (code == ' ') return false;
  if (code == 0) return Fail(InvalidCharMessage(QuotedChar(chars.At(i))));
  if (code == '(') ++depth;
  if (code == ')' && --depth < 0) return Fail(kMsgMoreClosing);
  // At most 150 characters reach this point, far inside FBuf.
  buf[j] = code;
  ++j;
  return false;
}

// The whole normalisation of the text's first characters, at most one more
// than allowed: the length checks, every character through TakeChar, and the
// checks of the empty result and of unclosed brackets at the end.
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
  std::size_t i = 0;
  if constexpr (Chars::kWords && kWordsInTextOrder) {
    // Eight characters at once while all of them are kept as typed and their
    // closing brackets cannot take the depth below 0: TakeChar would then
    // only copy them and count their brackets.
    for (; i + sizeof(Word) <= count; i += sizeof(Word)) {
      const Word bytes = chars.WordAt(i);
      const std::int32_t depthAfter = DepthAfter(bytes, depth);
      if (KeptAsTyped(bytes) != kTops || depthAfter < 0) {
        for (std::size_t k = i; k < i + sizeof(Word); ++k) {
          if (TakeChar(chars, k, buf, j, depth)) return true;
        }
        continue;
      }
      std::memcpy(buf + j, &bytes, sizeof(bytes));
      j += sizeof(Word);
      depth = depthAfter;
    }
  }
  for (; i < count; ++i) {
    if (TakeChar(chars, i, buf, j, depth)) return true;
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

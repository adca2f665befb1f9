// Decoding of the formula text, which arrives as UTF-8 from the entry field.
// The length limit and the invalid-character message count and quote whole
// characters, not bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace F_mdl {

// Stands for a byte sequence that is not valid UTF-8.
inline constexpr char32_t kReplacementChar = U'\uFFFD';

struct DecodedChar {
  char32_t codePoint = 0;  // kReplacementChar when !valid
  bool valid = true;
};

// The characters of text, at most maxChars of them (decoding stops there, so a
// huge text costs no more than a short one). Each maximal ill-formed
// subsequence yields one invalid character, as the Unicode standard
// recommends, so a broken text never loses its well-formed neighbours.
std::vector<DecodedChar> DecodeUtf8(std::string_view text, std::size_t maxChars);

// The same into out, at most out.size() characters, without allocating;
// returns how many it wrote.
std::size_t DecodeUtf8(std::string_view text, std::span<DecodedChar> out);

// The UTF-8 bytes of one code point (kReplacementChar for anything that is not
// a Unicode scalar value).
std::string EncodeUtf8(char32_t codePoint);

}  // namespace F_mdl

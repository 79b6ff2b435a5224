/// @file
/// Decoding UTF-8 text one code point at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace gfx {

/// What a malformed sequence decodes to.
inline constexpr char32_t kReplacementChar = 0xFFFD;

/// The code point that starts at text[i]; advances i past it. A malformed or
/// truncated sequence yields U+FFFD and skips one byte.
inline char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  if (lead < 0xC2 || lead > 0xF4 || text.size() - i <= extra) {
    ++i;
    return kReplacementChar;
  }
  char32_t cp = lead & (0x3F >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const unsigned next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacementChar;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacementChar;
  }
  i += extra + 1;
  return cp;
}

}  // namespace gfx

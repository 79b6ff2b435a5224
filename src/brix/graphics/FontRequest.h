// What a caller asks of a font; resolved to a Face by the FontCache.
#pragma once

#include <string>

#include <brix/base/WinTypes.h>

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;

namespace gfx {

struct FontRequest {
  std::string name = "MS Sans Serif";
  // Negative: character height (em size) in pixels; positive: cell height
  // (ascent + descent); 0: the default of 13-pixel cells.
  int height = -11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  BYTE charset = DEFAULT_CHARSET;

  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

}  // namespace gfx

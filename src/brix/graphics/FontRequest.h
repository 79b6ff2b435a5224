/// @file
/// What a caller asks of a font; resolved to a Face by GetFace, which keeps
/// one face per distinct request.
#pragma once

#include <string>

#include <brix/base/WinTypes.h>

// Character sets: a font request's charset asks for a font that covers the
// set's language.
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

/// A font by family name, height and style; two equal requests get the same
/// Face.
struct FontRequest {
  std::string name = "MS Sans Serif";  ///< the family asked for
  /// Negative: character height (em size) in pixels; positive: cell height
  /// (ascent + descent); 0: the default of 13-pixel cells.
  int height = -11;
  bool bold = false;               ///< a bold face
  bool italic = false;             ///< an italic face
  bool underline = false;          ///< text drawn with a line under it
  bool strikeout = false;          ///< text drawn with a line through it
  BYTE charset = DEFAULT_CHARSET;  ///< a language the font must cover (see GetFace)

  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

/// The request for the same font at a device scale (in 120ths, see
/// Scale.h): its height times the scale, rounded half up, the default
/// height taken as its 13-pixel cells. Text is rendered with this face on a
/// context of that scale and measured with the request itself.
inline FontRequest AtScale(FontRequest request, int scale120) {
  if (scale120 == 120) return request;
  const int h = request.height == 0 ? 13 : request.height;
  const long long scaled = ((h < 0 ? -static_cast<long long>(h) : h) * scale120 + 60) / 120;
  const int clamped = int(scaled > 1 << 20 ? 1 << 20 : scaled < 1 ? 1 : scaled);
  request.height = h < 0 ? -clamped : clamped;
  return request;
}

}  // namespace gfx

/// @file
/// A font opened by the system's GDI, measured and rendered on one memory
/// device context kept for the process. This header uses plain types only:
/// the file that implements it includes <windows.h>, whose global names
/// (DWORD, RECT, RGB, ...) clash with the library's own, so it includes none
/// of the library's headers, and the files that use it include none of the
/// system's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx::win32 {

/// What a GdiFont is asked for; the fields mean what they do in a LOGFONTW.
struct GdiFontRequest {
  std::string face;          ///< UTF-8 family name; the system substitutes unknown ones
  int height = 0;            ///< negative: character height, positive: cell height
  int weight = 400;          ///< 400 regular, 700 bold
  bool italic = false;       ///< an italic face
  bool underline = false;    ///< underlined text
  bool strikeout = false;    ///< struck-out text
  std::uint8_t charset = 1;  ///< the character set the font must cover
};

/// The measures of a GdiFont in pixels, from its text metrics and, for an
/// outline font, its outline metrics.
struct GdiFontMetrics {
  int height = 0;             ///< cell height
  int ascent = 0;             ///< above the baseline
  int descent = 0;            ///< below the baseline
  int internalLeading = 0;    ///< cell height less the character height
  int averageCharWidth = 0;   ///< the width of an average character
  int underlinePosition = 0;  ///< below the baseline
  int strikeoutPosition = 0;  ///< above the baseline
  int lineThickness = 1;      ///< of underline and strikeout
};

/// A rendered glyph: `rows` rows of `width` coverage bytes (0 to 255).
struct GdiGlyph {
  int width = 0;                       ///< coverage bytes per row
  int rows = 0;                        ///< rows of the bitmap
  int left = 0;                        ///< pen position to the bitmap's left edge
  int top = 0;                         ///< baseline up to the bitmap's top edge
  int advance = 0;                     ///< whole pixels
  std::vector<std::uint8_t> coverage;  ///< rows top-down, no padding
};

/// A font the system matched to a request. Used on the GUI thread.
class GdiFont {
 public:
  /// The font the system picks for the request; null when it gives none,
  /// with the reason in `error`.
  static std::unique_ptr<GdiFont> Open(const GdiFontRequest& request, std::string& error);
  ~GdiFont();
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  /// The family of the font the system chose (UTF-8).
  const std::string& FamilyName() const { return FFamily; }
  /// The full name of the font the system chose ("Tahoma Bold"; the family
  /// when the font has no outline metrics).
  const std::string& FullName() const { return FFullName; }
  /// Its measures.
  const GdiFontMetrics& Metrics() const { return FMetrics; }
  /// The glyph of a code point; code points beyond the Basic Multilingual
  /// Plane, which GDI cannot render one at a time, get the font's default
  /// glyph.
  GdiGlyph Render(char32_t codePoint) const;

 private:
  explicit GdiFont(void* font) : FFont(font) {}

  void* FFont;  ///< the HFONT
  std::string FFamily;
  std::string FFullName;
  GdiFontMetrics FMetrics;
};

}  // namespace gfx::win32

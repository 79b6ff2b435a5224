/// @file
/// A font file opened at one pixel size, with its metrics and a glyph cache.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <brix/graphics/FontRequest.h>

namespace gfx {

/// The vertical measures of a face at its pixel size, laid out as text is.
struct TextMetrics {
  int ascent = 0;             ///< pixels above the baseline
  int descent = 0;            ///< pixels below the baseline
  int internalLeading = 0;    ///< ascent + descent - character height
  int averageCharWidth = 0;   ///< the width of an average character
  int underlinePosition = 0;  ///< pixels below the baseline
  int strikeoutPosition = 0;  ///< pixels above the baseline
  int lineThickness = 1;      ///< of underline and strikeout
  /// The cell height: ascent plus descent.
  int Height() const { return ascent + descent; }
};

/// A grayscale antialiased glyph: `rows` rows of `width` coverage bytes.
struct Glyph {
  int width = 0;                       ///< coverage bytes per row
  int rows = 0;                        ///< rows of the bitmap
  int left = 0;                        ///< from the pen position to the bitmap's left edge
  int top = 0;                         ///< from the baseline up to the bitmap's top edge
  int advance = 0;                     ///< whole pixels
  std::vector<std::uint8_t> coverage;  ///< 0 (none) to 255 (full) per pixel, rows top-down
};

/// A font file opened at one pixel size: what a request resolved to. Faces
/// come from GetFace, which keeps them for the life of the program.
class Face {
 public:
  /// Opens `file` (face `index`) at the size `request` asks for; throws
  /// EInvalidGraphic when FreeType cannot read it, EInvalidGraphicOperation
  /// for a size beyond 2048 pixels.
  Face(const FontRequest& request, const std::string& file, int index);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  /// The request the face was opened for.
  const FontRequest& Request() const { return FRequest; }
  /// The font file.
  const std::string& File() const { return FFile; }
  /// The family the file says it belongs to ("Noto Sans").
  std::string FamilyName() const;
  /// Ascent, descent and the other measures at the face's size.
  const TextMetrics& Metrics() const { return FMetrics; }
  /// The em size in pixels.
  int PixelSize() const { return FPixelSize; }

  /// The rendered glyph for a code point (the missing-glyph box when the font
  /// lacks it). Rendered once, then served from the cache.
  const Glyph& GlyphFor(char32_t codePoint) const;
  /// The advance width of UTF-8 text in pixels.
  int TextWidth(std::string_view utf8) const;

 private:
  // What renders the glyphs is the platform's text backend, which defines
  // Font and the members that use it: FreeType (freetype/FreeTypeFace.cpp,
  // where File() is the font file's path) or, on Windows, the system's GDI
  // (win32/GdiFace.cpp: the system matches and opens the font, and File() is
  // the full name of the font it chose, "Tahoma Bold").
  struct Font;
  Glyph Render(char32_t codePoint) const;

  // A face whose measures and glyphs the per-user face cache kept
  // (freetype/FaceCache.cpp): the font file is opened only when a glyph not
  // kept is asked for.
  friend class FaceCache;
  Face(const FontRequest& request, std::string file, int index, std::string family, int pixelSize,
       const TextMetrics& metrics);
  Font& Opened() const;

  FontRequest FRequest;
  std::string FFile;
  int FIndex = 0;
  std::string FFamily;
  mutable std::unique_ptr<Font> FFont;
  /// Glyphs rendered since the face was opened or restored from the cache.
  mutable int FRendered = 0;
  int FPixelSize = 0;
  TextMetrics FMetrics;
  // ASCII's glyphs in the face itself, one allocation fewer each.
  mutable std::array<std::optional<Glyph>, 128> FAscii;
  mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> FOthers;
};

/// The face for a request, opened once and kept for the life of the program.
/// On Linux a face an earlier run of the same program kept in its face cache
/// (~/.cache/brix, see ReleaseFontLists) comes from there, measures and
/// glyphs as FreeType rendered them, while the font files, folders and
/// configuration it came from are unchanged; else it is matched through
/// fontconfig: "Segoe UI", "MS Sans Serif" and "Tahoma" map to
/// Noto Sans, then DejaVu Sans; a charset becomes a language the font must
/// cover (RUSSIAN_CHARSET: Cyrillic). Throws EInvalidGraphic when no font at
/// all can be found.
const Face& GetFace(const FontRequest& request);

/// Starts reading the list of installed fonts on a thread of its own, for a
/// program about to do other start-up work (read its forms, open its
/// display): the first GetFace then finds the list ready instead of reading
/// it. Does nothing where the system keeps no such list (Windows), when the
/// list is read already, or when no thread can be had (GetFace then reads
/// it), and when the face cache holds faces (the first frame is then likely
/// to need no list at all). Call it from the thread that calls GetFace.
void PrefetchFonts();

/// Lets go of the list of installed fonts (on Linux about 0.6 MB of
/// fontconfig's mapped caches and heap), for a program whose faces for now
/// are open: they stay open and cached, and a later GetFace for a face not
/// opened yet reads the list again (about half a millisecond). First, when
/// the faces opened hold what the face cache lacks, it writes the cache: the
/// faces with every glyph rendered so far and those of printable ASCII, for
/// the program's next start ($XDG_CACHE_HOME/brix, else ~/.cache/brix; one
/// small file per program; BRIX_FACE_CACHE=0 turns the cache off). Does
/// nothing where the system keeps no such list (Windows).
void ReleaseFontLists();

}  // namespace gfx

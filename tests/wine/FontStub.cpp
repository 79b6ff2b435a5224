// Text for the Windows test programs while the graphics layer has no Windows
// text of its own (no brix/graphics/win32 sources): every face is a fixed
// 11-pixel one whose glyphs are blank, 6 pixels apart. Only what measures or
// lays out text can run on it; tests of text pixels are filtered out.
#include <map>
#include <memory>

#include <brix/graphics/Face.h>

namespace gfx {

struct FontFile {};

Face::Face(const FontRequest& request, const std::string& file, int)
    : FRequest(request), FFile(file), FPixelSize(11) {
  FMetrics.ascent = 11;
  FMetrics.descent = 3;
  FMetrics.internalLeading = 3;
  FMetrics.averageCharWidth = 6;
  FMetrics.underlinePosition = 1;
  FMetrics.strikeoutPosition = 4;
}

Face::~Face() = default;

std::string Face::FamilyName() const { return "Stub"; }

const Glyph& Face::GlyphFor(char32_t) const {
  static const Glyph blank{0, 0, 0, 0, 6, {}};
  return blank;
}

int Face::TextWidth(std::string_view utf8) const {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return 6 * n;
}

const Face& GetFace(const FontRequest&) {
  static const Face face(FontRequest{"Stub", -11}, "stub", 0);
  return face;
}

}  // namespace gfx

// What a face does the same whatever renders its glyphs (FreeType, or the
// system's GDI on Windows): the glyph cache and the width of a text.
#include <memory>

#include <brix/graphics/Face.h>
#include <brix/graphics/Utf8.h>

namespace gfx {

const Glyph& Face::GlyphFor(char32_t codePoint) const {
  if (codePoint < FAscii.size()) {
    std::optional<Glyph>& slot = FAscii[codePoint];
    if (!slot) {
      slot = Render(codePoint);
      ++FRendered;
    }
    return *slot;
  }
  std::unique_ptr<Glyph>& slot = FOthers[codePoint];
  if (!slot) {
    slot = std::make_unique<Glyph>(Render(codePoint));
    ++FRendered;
  }
  return *slot;
}

int Face::TextWidth(std::string_view utf8) const {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) width += GlyphFor(NextCodePoint(utf8, i)).advance;
  return width;
}

}  // namespace gfx

// gfx::Face and gfx::GetFace on Windows: fonts matched, measured and
// rendered by the system (GdiFont). This file includes the library's headers
// and so not the system's.
#include <algorithm>
#include <memory>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Face.h>
#include <brix/graphics/win32/GdiFont.h>

namespace gfx {

struct Face::Font {
  std::unique_ptr<win32::GdiFont> gdi;
};

namespace {

constexpr int kMaxPixelSize = 2048;
constexpr int kDefaultCellHeight = 13;

}  // namespace

Face::Face(const FontRequest& request, const std::string& /*file*/, int /*index*/)
    : FRequest(request), FFont(std::make_unique<Font>()) {
  const int h = request.height == 0 ? kDefaultCellHeight : request.height;
  if (h < -kMaxPixelSize || h > kMaxPixelSize)
    throw EInvalidGraphicOperation(Format("Font: height %d is out of range", h));
  win32::GdiFontRequest gdi;
  gdi.face = request.name;
  gdi.height = h;
  gdi.weight = request.bold ? 700 : 400;
  gdi.italic = request.italic;
  gdi.underline = request.underline;
  gdi.strikeout = request.strikeout;
  gdi.charset = request.charset;
  std::string error;
  FFont->gdi = win32::GdiFont::Open(gdi, error);
  if (!FFont->gdi) throw EInvalidGraphic("Font: " + error);
  FFile = FFont->gdi->FullName();

  const win32::GdiFontMetrics& m = FFont->gdi->Metrics();
  // A character height is the em size itself; a cell height leaves it to the
  // font's proportions.
  FPixelSize = h < 0 ? -h : std::max(1, m.height - m.internalLeading);
  FMetrics.ascent = m.ascent;
  FMetrics.descent = m.descent;
  FMetrics.internalLeading = m.internalLeading;
  FMetrics.averageCharWidth = m.averageCharWidth;
  FMetrics.underlinePosition = m.underlinePosition;
  FMetrics.strikeoutPosition = m.strikeoutPosition;
  FMetrics.lineThickness = m.lineThickness;
}

Face::~Face() = default;

std::string Face::FamilyName() const { return FFont->gdi->FamilyName(); }

Glyph Face::Render(char32_t codePoint) const {
  win32::GdiGlyph rendered = FFont->gdi->Render(codePoint);
  Glyph g;
  g.width = rendered.width;
  g.rows = rendered.rows;
  g.left = rendered.left;
  g.top = rendered.top;
  g.advance = rendered.advance;
  g.coverage = std::move(rendered.coverage);
  return g;
}

// The system matches the font for each request; the faces are kept for the
// life of the program, one per distinct request, and used on the GUI thread.
// GDI keeps the system's fonts listed already.
void PrefetchFonts() {}

void ReleaseFontLists() {}

const Face& GetFace(const FontRequest& request) {
  static std::vector<std::unique_ptr<Face>> faces;
  for (const auto& face : faces)
    if (face->Request() == request) return *face;
  faces.push_back(std::make_unique<Face>(request, std::string(), 0));
  return *faces.back();
}

}  // namespace gfx

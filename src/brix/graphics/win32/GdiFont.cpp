// The system's side of text on Windows. This file includes <windows.h> and
// so none of the library's headers (see GdiFont.h).
#include "GdiFont.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

namespace gfx::win32 {

namespace {

// Every font is measured and rendered on one memory device context, made on
// first use and kept for the life of the process; the lock keeps one font
// selected into it at a time.
struct MeasuringContext {
  HDC dc = CreateCompatibleDC(nullptr);
  std::mutex lock;
};

MeasuringContext& Context() {
  static MeasuringContext context;
  return context;
}

// Selects a font into the measuring context for the life of the object.
class Selection {
 public:
  explicit Selection(HFONT font)
      : FContext(Context()), FGuard(FContext.lock), FOld(SelectObject(FContext.dc, font)) {}
  ~Selection() {
    if (FOld) SelectObject(FContext.dc, FOld);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  HDC Dc() const { return FContext.dc; }
  bool Selected() const { return FContext.dc && FOld; }

 private:
  MeasuringContext& FContext;
  std::lock_guard<std::mutex> FGuard;
  HGDIOBJ FOld;
};

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring wide(std::size_t(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

// A string of an OUTLINETEXTMETRICW: its name fields hold offsets from the
// start of the structure.
std::string OutlineString(const std::vector<BYTE>& buffer, PSTR field) {
  const auto offset = reinterpret_cast<std::uintptr_t>(field);
  if (offset == 0 || offset >= buffer.size()) return {};
  const auto* text = reinterpret_cast<const wchar_t*>(buffer.data() + offset);
  const std::size_t room = (buffer.size() - offset) / sizeof(wchar_t);
  if (std::find(text, text + room, L'\0') == text + room) return {};
  return Narrow(text);
}

}  // namespace

std::unique_ptr<GdiFont> GdiFont::Open(const GdiFontRequest& request, std::string& error) {
  LOGFONTW lf{};
  lf.lfHeight = request.height;
  lf.lfWeight = request.weight;
  lf.lfItalic = request.italic;
  lf.lfUnderline = request.underline;
  lf.lfStrikeOut = request.strikeout;
  lf.lfCharSet = request.charset;
  // Glyphs are read as outlines: a raster font (the system's own "MS Sans
  // Serif" is one) has none, so only outline fonts may match.
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = ANTIALIASED_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // A name too long for the structure is one the system cannot know: it
  // then picks its default font, as for any family it lacks.
  const std::wstring face = Widen(request.face);
  if (face.size() < LF_FACESIZE) std::copy(face.begin(), face.end(), lf.lfFaceName);

  HFONT font = CreateFontIndirectW(&lf);
  if (!font) {
    error = "the system made no font for \"" + request.face + "\"";
    return nullptr;
  }
  std::unique_ptr<GdiFont> result(new GdiFont(font));
  Selection selection(font);
  TEXTMETRICW tm{};
  if (!selection.Selected() || !GetTextMetricsW(selection.Dc(), &tm)) {
    error = "the system has no font for \"" + request.face + "\"";
    return nullptr;
  }
  GdiFontMetrics& m = result->FMetrics;
  m.height = tm.tmHeight;
  m.ascent = tm.tmAscent;
  m.descent = tm.tmDescent;
  m.internalLeading = tm.tmInternalLeading;
  m.averageCharWidth = tm.tmAveCharWidth;
  m.underlinePosition = std::max(1, int(tm.tmDescent) / 2);
  m.strikeoutPosition = tm.tmAscent / 3;
  m.lineThickness = std::max(1, int(tm.tmHeight) / 20);

  const UINT size = GetOutlineTextMetricsW(selection.Dc(), 0, nullptr);
  std::vector<BYTE> buffer(std::max<std::size_t>(size, sizeof(OUTLINETEXTMETRICW)));
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  if (size > 0 && GetOutlineTextMetricsW(selection.Dc(), size, otm)) {
    m.underlinePosition = std::max(1, -otm->otmsUnderscorePosition);
    m.strikeoutPosition =
        otm->otmsStrikeoutPosition > 0 ? otm->otmsStrikeoutPosition : m.strikeoutPosition;
    m.lineThickness = std::max(1, int(otm->otmsUnderscoreSize));
    result->FFamily = OutlineString(buffer, otm->otmpFamilyName);
    // The "face name" is the full name ("Tahoma Bold"); the "full name" field
    // holds the font's unique identifier.
    result->FFullName = OutlineString(buffer, otm->otmpFaceName);
  }
  if (result->FFamily.empty()) {
    wchar_t name[LF_FACESIZE] = {};
    if (GetTextFaceW(selection.Dc(), LF_FACESIZE, name) > 0) result->FFamily = Narrow(name);
  }
  if (result->FFullName.empty()) result->FFullName = result->FFamily;
  return result;
}

GdiFont::~GdiFont() { DeleteObject(static_cast<HFONT>(FFont)); }

GdiGlyph GdiFont::Render(char32_t codePoint) const {
  GdiGlyph g;
  Selection selection(static_cast<HFONT>(FFont));
  if (!selection.Selected()) return g;
  HDC dc = selection.Dc();

  // A code point the font lacks, or one beyond the Basic Multilingual Plane
  // (GDI takes one UTF-16 unit here, and a surrogate pair is two), gets the
  // missing-glyph box: glyph 0.
  const UINT format = GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX;
  const WCHAR unit = WCHAR(codePoint);
  WORD index = 0xFFFF;
  const bool inPlane = codePoint <= 0xFFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
  if (!inPlane || GetGlyphIndicesW(dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != 1)
    index = 0xFFFF;
  const UINT id = index == 0xFFFF ? 0 : index;

  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineW(dc, id, format, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR) return g;
  g.advance = gm.gmCellIncX;
  g.left = gm.gmptGlyphOrigin.x;
  g.top = gm.gmptGlyphOrigin.y;
  if (size == 0) return g;  // white space: an advance, no bitmap

  std::vector<BYTE> bits(size);
  if (GetGlyphOutlineW(dc, id, format, &gm, size, bits.data(), &identity) == GDI_ERROR) return g;
  const int width = int(gm.gmBlackBoxX);
  const int rows = int(gm.gmBlackBoxY);
  const std::size_t pitch = (std::size_t(width) + 3) & ~std::size_t(3);  // rows are DWORD-aligned
  if (width <= 0 || rows <= 0 || pitch * std::size_t(rows) > bits.size()) return g;
  g.width = width;
  g.rows = rows;
  g.coverage.resize(std::size_t(width) * std::size_t(rows));
  // GDI's gray levels run from 0 to 64.
  for (int y = 0; y < rows; ++y) {
    const BYTE* in = bits.data() + pitch * std::size_t(y);
    std::uint8_t* out = g.coverage.data() + std::size_t(width) * std::size_t(y);
    for (int x = 0; x < width; ++x)
      out[x] = std::uint8_t((std::min<unsigned>(in[x], 64) * 255 + 32) / 64);
  }
  return g;
}

}  // namespace gfx::win32

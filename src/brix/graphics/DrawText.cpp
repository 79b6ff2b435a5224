// Text layout and drawing: lines, alignment, end ellipsis, clipping.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <brix/graphics/Blend.h>
#include <brix/graphics/Clip.h>
#include <brix/graphics/Face.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/Utf8.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::Face;

constexpr std::string_view kEllipsis = "...";

const Face& FaceOf(HDC dc) { return dc->Font() ? *dc->Font() : gfx::GetFace(gfx::FontRequest{}); }

std::string_view TextOf(const char* text, int len) {
  if (!text) return {};
  return len < 0 ? std::string_view(text) : std::string_view(text, std::size_t(len));
}

// "&x" shows as "x" and "&&" as "&"; the buffer is reused between calls.
std::string_view StripPrefixes(std::string_view text, std::string& buffer) {
  if (text.find('&') == std::string_view::npos) return text;
  buffer.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && ++i == text.size()) break;
    buffer.push_back(text[i]);
  }
  return buffer;
}

// Greedy word wrap of one paragraph into lines no wider than `width`
// (a word wider than that gets a line of its own).
void Wrap(const Face& face, std::string_view para, int width, std::vector<std::string_view>& out) {
  while (!para.empty()) {
    std::size_t end = para.size();
    while (face.TextWidth(para.substr(0, end)) > width) {
      const std::size_t space = para.rfind(' ', end - 1);
      if (space == std::string_view::npos || space == 0) break;
      end = space;
    }
    out.push_back(para.substr(0, end));
    para.remove_prefix(end);
    while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
  }
}

void SplitLines(const Face& face, std::string_view text, UINT format, int width,
                std::vector<std::string_view>& out) {
  out.clear();
  if (format & DT_SINGLELINE) {
    out.push_back(text);
    return;
  }
  for (;;) {
    const std::size_t nl = text.find('\n');
    std::string_view para = text.substr(0, nl);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if ((format & DT_WORDBREAK) && !para.empty())
      Wrap(face, para, width, out);
    else
      out.push_back(para);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

// The longest prefix of `line` that leaves room for the ellipsis in `width`.
std::string_view FittingPrefix(const Face& face, std::string_view line, int width) {
  const int room = width - face.TextWidth(kEllipsis);
  int used = 0;
  std::size_t fits = 0;
  for (std::size_t i = 0; i < line.size();) {
    used += face.GlyphFor(gfx::NextCodePoint(line, i)).advance;
    if (used > room) break;
    fits = i;
  }
  return line.substr(0, fits);
}

// Text is laid out in logical pixels with the context's face (line breaks,
// alignment, the ellipsis, the line height: what a program measures), and
// each line is drawn in device pixels with the same font at the device size
// (`device`, the face itself at scale 1): the line's left edge and top are
// converted by the rounding rule, the glyphs placed by the device face's
// own advances from there.
struct Pen {
  HDC dc;
  const Face& face;
  const Face& device;
  std::uint32_t color;
  RECT visible;  // target device pixels: the text rectangle cut to the surface
};

void BlendCoverage(std::uint32_t* out, const std::uint8_t* coverage, int n, std::uint32_t color) {
  const bool opaque = (color >> 24) == 255;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = coverage[i];
    if (a == 255)
      out[i] = color;
    else if (a != 0)
      out[i] =
          opaque ? gfx::CoverOpaque(color, a, out[i])
                 : gfx::BlendOverReference(gfx::ScaleSource(color, std::uint8_t(a), true), out[i]);
  }
}

void DrawGlyph(const Pen& pen, const gfx::Glyph& g, int x, int y, const RECT& box) {
  const RECT area = gfx::IntersectRects(box, {x, y, x + g.width, y + g.rows});
  gfx::Surface& out = *pen.dc->Target();
  for (int ty = area.top; ty < area.bottom; ++ty) {
    const std::uint8_t* row = g.coverage.data() + std::size_t(ty - y) * g.width + (area.left - x);
    BlendCoverage(out.Row(ty) + area.left, row, area.Width(), pen.color);
  }
}

// The device x of logical x and the device baseline of a line at logical top.
///@{
int DeviceX(const Pen& pen, int x) {
  return int(gfx::DeviceEdge(std::int64_t(x) + pen.dc->Origin().x, pen.dc->Scale()));
}
int DeviceBaseline(const Pen& pen, int top) {
  return int(gfx::DeviceEdge(std::int64_t(top) + pen.dc->Origin().y, pen.dc->Scale())) +
         pen.device.Metrics().ascent;
}
///@}

// Draws a run with its pen at logical x on the line at logical `top`;
// returns the logical x after it.
int DrawRun(const Pen& pen, std::string_view run, int x, int top) {
  const int startX = DeviceX(pen, x), baseline = DeviceBaseline(pen, top);
  gfx::ForEachVisible(*pen.dc, pen.visible, [&](const RECT& box) {
    int penX = startX;
    for (std::size_t i = 0; i < run.size();) {
      const gfx::Glyph& g = pen.device.GlyphFor(gfx::NextCodePoint(run, i));
      if (g.width > 0) DrawGlyph(pen, g, penX + g.left, baseline - g.top, box);
      penX += g.advance;
    }
  });
  return x + pen.face.TextWidth(run);
}

// Fills target device pixels, cut to the text's rectangle and the clip.
void FillDevice(const Pen& pen, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                std::uint32_t argb) {
  gfx::Surface& out = *pen.dc->Target();
  auto cut = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
  const RECT area = gfx::IntersectRects(pen.visible, {cut(l, out.Width()), cut(t, out.Height()),
                                                      cut(r, out.Width()), cut(b, out.Height())});
  gfx::ForEachVisible(*pen.dc, area, [&](const RECT& c) { gfx::FillTarget(out, c, argb); });
}

void FillLogical(const Pen& pen, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                 std::uint32_t argb) {
  const RECT area = gfx::IntersectRects(pen.visible, gfx::TargetRect(*pen.dc, l, t, r, b));
  gfx::Surface& out = *pen.dc->Target();
  gfx::ForEachVisible(*pen.dc, area, [&](const RECT& c) { gfx::FillTarget(out, c, argb); });
}

// Underline and strikeout at the device face's positions and thickness,
// over the line's logical extent.
void DrawDecorations(const Pen& pen, int x, int width, int top) {
  const gfx::TextMetrics& m = pen.device.Metrics();
  const std::int64_t left = DeviceX(pen, x), right = DeviceX(pen, int(std::int64_t(x) + width));
  const std::int64_t baseline = DeviceBaseline(pen, top);
  if (pen.face.Request().underline) {
    const std::int64_t y = baseline + m.underlinePosition;
    FillDevice(pen, left, y, right, y + m.lineThickness, pen.color);
  }
  if (pen.face.Request().strikeout) {
    const std::int64_t y = baseline - m.strikeoutPosition;
    FillDevice(pen, left, y, right, y + m.lineThickness, pen.color);
  }
}

int LineX(const RECT& r, int width, UINT format) {
  if (format & DT_CENTER) return r.left + (r.Width() - width) / 2;
  if (format & DT_RIGHT) return r.right - width;
  return r.left;
}

void DrawLineOfText(const Pen& pen, std::string_view line, const RECT& r, int top, UINT format) {
  const int full = pen.face.TextWidth(line);
  const bool cut = (format & DT_END_ELLIPSIS) && full > r.Width();
  const std::string_view shown = cut ? FittingPrefix(pen.face, line, r.Width()) : line;
  const int width = cut ? pen.face.TextWidth(shown) + pen.face.TextWidth(kEllipsis) : full;
  const int x = LineX(r, width, format);
  if (pen.dc->BkMode() == OPAQUE)
    FillLogical(pen, x, top, std::int64_t(x) + width,
                std::int64_t(top) + pen.face.Metrics().Height(),
                gfx::FromColorRef(pen.dc->BkColor()));
  const int end = DrawRun(pen, shown, x, top);
  if (cut) DrawRun(pen, kEllipsis, end, top);
  DrawDecorations(pen, x, width, top);
}

int FirstLineTop(const RECT& r, int lineHeight, UINT format) {
  if (!(format & DT_SINGLELINE)) return r.top;
  if (format & DT_VCENTER) return r.top + (r.Height() - lineHeight) / 2;
  if (format & DT_BOTTOM) return r.bottom - lineHeight;
  return r.top;
}

int MaxWidth(const Face& face, const std::vector<std::string_view>& lines) {
  int width = 0;
  for (std::string_view line : lines) width = std::max(width, face.TextWidth(line));
  return width;
}

RECT VisibleArea(HDC dc, const RECT& r, UINT format) {
  const gfx::Surface& t = *dc->Target();
  if (format & DT_NOCLIP) return {0, 0, t.Width(), t.Height()};
  return gfx::TargetRect(*dc, r);
}

}  // namespace

int DrawTextA(HDC dc, const char* text, int len, RECT* rect, UINT format) {
  if (!dc || !rect) return 0;
  thread_local std::string stripped;
  thread_local std::vector<std::string_view> lines;
  const Face& face = FaceOf(dc);
  std::string_view visible = TextOf(text, len);
  if (!(format & DT_NOPREFIX)) visible = StripPrefixes(visible, stripped);
  SplitLines(face, visible, format, rect->Width(), lines);
  const int lineHeight = face.Metrics().Height();
  const int total = lineHeight * int(lines.size());
  if (format & DT_CALCRECT) {
    rect->right = rect->left + MaxWidth(face, lines);
    rect->bottom = rect->top + total;
    return total;
  }
  const int top = FirstLineTop(*rect, lineHeight, format);
  if (!dc->Target() || visible.empty()) return total;
  const Face& device =
      dc->Scale() == gfx::kScale1 ? face : gfx::GetFace(gfx::AtScale(face.Request(), dc->Scale()));
  const Pen pen{dc, face, device, gfx::FromColorRef(dc->TextColor()),
                VisibleArea(dc, *rect, format)};
  if (pen.visible.IsEmpty()) return total;
  for (std::size_t i = 0; i < lines.size(); ++i)
    DrawLineOfText(pen, lines[i], *rect, top + int(i) * lineHeight, format);
  return top == rect->top ? total : top - rect->top + total;
}

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int len, SIZE* size) {
  if (!dc || !size) return FALSE;
  const Face& face = FaceOf(dc);
  size->cx = face.TextWidth(TextOf(text, len));
  size->cy = face.Metrics().Height();
  return TRUE;
}

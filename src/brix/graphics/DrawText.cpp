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

// With no font selected, the default FontRequest is used. GetFace keeps its faces for the life of
// the program, so the reference stays valid.
const Face& FaceOf(HDC dc) { return dc->Font() ? *dc->Font() : gfx::GetFace(gfx::FontRequest{}); }

// A negative length means the text ends at its NUL; null text becomes an empty view.
std::string_view TextOf(const char* text, int len) {
  if (!text) return {};
  return len < 0 ? std::string_view(text) : std::string_view(text, std::size_t(len));
}

// "&x" shows as "x" and "&&" as "&"; the buffer is reused between calls.
std::string_view StripPrefixes(std::string_view text, std::string& buffer) {
  // Text without an ampersand is returned uncopied. Otherwise the result points into buffer and
  // lasts only until that is changed.
  if (text.find('&') == std::string_view::npos) return text;
  buffer.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The increment steps past the ampersand, so the character after it is copied whatever it is:
    // "a&&b" gives "a&b". A lone ampersand at the end is dropped.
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
      // Each try moves the end back to the previous space and measures again. Searching from end -
      // 1 avoids finding the space that end already stands on.
      const std::size_t space = para.rfind(' ', end - 1);
      // Stopping at index 0 keeps end above 0, so a leading space yields no empty line and each
      // pass consumes some text, however small the width.
      if (space == std::string_view::npos || space == 0) break;
      end = space;
    }
    out.push_back(para.substr(0, end));
    para.remove_prefix(end);
    while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
  }
}

// The lines are views into text, so they are valid only as long as its storage. Empty text gives
// one empty line, and "a\n" gives "a" and an empty line.
void SplitLines(const Face& face, std::string_view text, UINT format, int width,
                std::vector<std::string_view>& out) {
  out.clear();
  // Line breaks are not looked for here; they stay in the line as ordinary characters.
  if (format & DT_SINGLELINE) {
    out.push_back(text);
    return;
  }
  for (;;) {
    const std::size_t nl = text.find('\n');
    std::string_view para = text.substr(0, nl);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    // Wrap adds nothing for an empty paragraph, so blank lines are added directly to keep their
    // height.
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
  // This is negative when the ellipsis alone is too wide; the prefix is then empty.
  const int room = width - face.TextWidth(kEllipsis);
  int used = 0;
  std::size_t fits = 0;
  for (std::size_t i = 0; i < line.size();) {
    used += face.GlyphFor(gfx::NextCodePoint(line, i)).advance;
    if (used > room) break;
    // Recorded only after a whole code point has fitted, so a UTF-8 sequence is not cut in the
    // middle.
    fits = i;
  }
  return line.substr(0, fits);
}

// Text is laid out in logical pixels with the context's face where a
// program measures it: the line breaks, the line height and so the lines'
// tops. Each line is then placed and drawn in device pixels with the same
// font at the device size (`device`; the face itself at scale 1): the text
// rectangle's left and right edges and the line's top are converted by the
// rounding rule, and the alignment and the end ellipsis are decided with the
// device face's own widths within them, so that text the device renders a
// little wider than the scale says still fits its rectangle.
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
    // Skips the rows and columns cut off by box: a glyph at x = -3 in an area starting at 0 begins
    // with its fourth coverage byte.
    const std::uint8_t* row = g.coverage.data() + std::size_t(ty - y) * g.width + (area.left - x);
    BlendCoverage(out.Row(ty) + area.left, row, area.Width(), pen.color);
  }
}

// A logical coordinate of the context as a target device one, kept within
// a range where pens cannot overflow.
int Device(std::int64_t logical, int origin, int scale) {
  constexpr std::int64_t kFar = std::int64_t(1) << 29;
  return int(std::clamp<std::int64_t>(gfx::DeviceEdge(logical + origin, scale), -kFar, kFar));
}
int DeviceX(const Pen& pen, std::int64_t x) {
  return Device(x, pen.dc->Origin().x, pen.dc->Scale());
}
int DeviceY(const Pen& pen, std::int64_t y) {
  return Device(y, pen.dc->Origin().y, pen.dc->Scale());
}

// Draws a run with its pen at target device (x, baseline); returns the pen's x after it.
int DrawRun(const Pen& pen, std::string_view run, int x, int baseline) {
  gfx::ForEachVisible(*pen.dc, pen.visible, [&](const RECT& box) {
    int penX = x;
    for (std::size_t i = 0; i < run.size();) {
      const gfx::Glyph& g = pen.device.GlyphFor(gfx::NextCodePoint(run, i));
      if (g.width > 0) DrawGlyph(pen, g, penX + g.left, baseline - g.top, box);
      penX += g.advance;
    }
  });
  return x + pen.device.TextWidth(run);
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

// Underline and strikeout at the device face's positions and thickness.
void DrawDecorations(const Pen& pen, int x, int width, int baseline) {
  const gfx::TextMetrics& m = pen.device.Metrics();
  if (pen.face.Request().underline) {
    const std::int64_t y = std::int64_t(baseline) + m.underlinePosition;
    FillDevice(pen, x, y, std::int64_t(x) + width, y + m.lineThickness, pen.color);
  }
  if (pen.face.Request().strikeout) {
    const std::int64_t y = std::int64_t(baseline) - m.strikeoutPosition;
    FillDevice(pen, x, y, std::int64_t(x) + width, y + m.lineThickness, pen.color);
  }
}

int LineX(int left, int right, int width, UINT format) {
  if (format & DT_CENTER) return left + (right - left - width) / 2;
  if (format & DT_RIGHT) return right - width;
  return left;
}

void DrawLineOfText(const Pen& pen, std::string_view line, const RECT& r, int top, UINT format) {
  const Face& face = pen.device;
  const int left = DeviceX(pen, r.left), right = DeviceX(pen, r.right);
  const int full = face.TextWidth(line);
  const bool cut = (format & DT_END_ELLIPSIS) && full > right - left;
  const std::string_view shown = cut ? FittingPrefix(face, line, right - left) : line;
  const int width = cut ? face.TextWidth(shown) + face.TextWidth(kEllipsis) : full;
  const int x = LineX(left, right, width, format);
  const int lineTop = DeviceY(pen, top);
  if (pen.dc->BkMode() == OPAQUE)
    FillDevice(pen, x, lineTop, std::int64_t(x) + width,
               std::int64_t(lineTop) + face.Metrics().Height(),
               gfx::FromColorRef(pen.dc->BkColor()));
  const int baseline = lineTop + face.Metrics().ascent;
  const int end = DrawRun(pen, shown, x, baseline);
  if (cut) DrawRun(pen, kEllipsis, end, baseline);
  DrawDecorations(pen, x, width, baseline);
}

// Vertical alignment applies to single-line text only. Centring a 13-pixel line in 20 pixels moves
// it down by 3.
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

// Measures the text as one line, with ampersands counted as characters; unlike DrawTextA it
// neither strips prefixes nor splits lines.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int len, SIZE* size) {
  if (!dc || !size) return FALSE;
  const Face& face = FaceOf(dc);
  size->cx = face.TextWidth(TextOf(text, len));
  size->cy = face.Metrics().Height();
  return TRUE;
}

// Solid rectangles, frames, gradients and lines in one colour, and the
// context's colour and background-mode state.
#include <algorithm>
#include <cstdlib>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::FromColorRef;

// Takes 64-bit edges so that callers can add 1 to any int coordinate without overflow. The target
// is dereferenced unchecked: the public calls test it first.
void Fill(HDC dc, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
          std::uint32_t argb) {
  gfx::Surface& out = *dc->Target();
  gfx::ForEachVisible(*dc, gfx::TargetRect(*dc, l, t, r, b),
                      [&](const RECT& c) { gfx::FillTarget(out, c, argb); });
}

// Exact at both ends: step 0 gives from, step == steps gives to. Halves round away from from, in
// either direction: 0 to 255 at step 1 of 2 gives 128, 255 to 0 gives 127. steps must be positive.
BYTE Mix(BYTE from, BYTE to, std::int64_t step, std::int64_t steps) {
  return BYTE(from + ((to - from) * step * 2 + (to >= from ? steps : -steps)) / (2 * steps));
}

// One logical pixel: the device pixels it covers.
void Plot(HDC dc, int x, int y, std::uint32_t argb) {
  if (dc->Scale() != gfx::kScale1) {
    Fill(dc, x, y, std::int64_t(x) + 1, std::int64_t(y) + 1, argb);
    return;
  }
  const POINT o = dc->Origin();
  const std::int64_t tx = std::int64_t(x) + o.x, ty = std::int64_t(y) + o.y;
  gfx::Surface& out = *dc->Target();
  // Checked before the narrowing to int below, and because SetPixel does no check of its own.
  if (tx < 0 || ty < 0 || tx >= out.Width() || ty >= out.Height()) return;
  if (dc->Clip().Contains(int(tx), int(ty))) out.SetPixel(int(tx), int(ty), argb);
}

}  // namespace

BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF color) {
  if (!dc || !rect || !dc->Target()) return FALSE;
  Fill(dc, rect->left, rect->top, rect->right, rect->bottom, FromColorRef(color));
  return TRUE;
}

BOOL FrameSolidRect(HDC dc, const RECT* rect, COLORREF color) {
  if (!dc || !rect || !dc->Target()) return FALSE;
  if (rect->IsEmpty()) return TRUE;
  const std::uint32_t c = FromColorRef(color);
  const RECT& r = *rect;
  Fill(dc, r.left, r.top, r.right, r.top + 1, c);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, c);
  // The sides leave out the top and bottom rows, which already hold the corners. A rectangle two
  // high leaves them no rows at all.
  Fill(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, c);
  Fill(dc, r.right - 1, r.top + 1, r.right, r.bottom - 1, c);
  return TRUE;
}

BOOL GradientFillRect(HDC dc, const RECT* rect, COLORREF top, COLORREF bottom) {
  if (!dc || !rect || !dc->Target()) return FALSE;
  if (rect->IsEmpty()) return TRUE;
  // Height minus one, so the last row gets exactly the bottom colour. A single row would make this
  // 0, a divisor in Mix; with 1 it takes the top colour.
  const std::int64_t steps = std::max(rect->Height() - 1, 1);
  for (int row = 0; row < rect->Height(); ++row) {
    const COLORREF c = RGB(Mix(GetRValue(top), GetRValue(bottom), row, steps),
                           Mix(GetGValue(top), GetGValue(bottom), row, steps),
                           Mix(GetBValue(top), GetBValue(bottom), row, steps));
    const std::int64_t y = std::int64_t(rect->top) + row;
    Fill(dc, rect->left, y, rect->right, y + 1, FromColorRef(c));
  }
  return TRUE;
}

BOOL DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  if (!dc || !dc->Target()) return FALSE;
  const std::uint32_t c = FromColorRef(color);
  const std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
  // Without this the horizontal case below would paint one pixel, although a line leaves out its
  // end point.
  if (ax == bx && ay == by) return TRUE;
  if (ay == by) {
    // Covers the start but not the end in both directions: 2 to 5 fills [2, 5), while 5 to 2 fills
    // [3, 6), the pixels 5, 4 and 3.
    Fill(dc, std::min(ax, bx + 1), ay, std::max(ax + 1, bx), ay + 1, c);
    return TRUE;
  }
  if (ax == bx) {
    Fill(dc, ax, std::min(ay, by + 1), ax + 1, std::max(ay + 1, by), c);
    return TRUE;
  }
  // Bresenham, leaving out the end point.
  const std::int64_t dx = std::llabs(std::int64_t(x2) - x1),
                     dy = -std::llabs(std::int64_t(y2) - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  std::int64_t err = dx + dy;
  for (int x = x1, y = y1; x != x2 || y != y2;) {
    Plot(dc, x, y, c);
    // Both tests use the error from before either step, so one round can move diagonally. From (0,
    // 0) to (3, 1) this plots (0, 0), (1, 0) and (2, 1); the loop ends on reaching (3, 1), before
    // plotting it.
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x += stepX;
    if (e2 <= dx) err += dx, y += stepY;
  }
  return TRUE;
}

// Returns the previous mode, or 0 with nothing changed for a null context or any other mode.
int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int old = dc->BkMode();
  dc->SetBkMode(mode);
  return old;
}

int GetBkMode(HDC dc) { return dc ? dc->BkMode() : 0; }

// Hands back the previous colour, so a caller can restore it; CLR_INVALID stands for a null
// context.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  if (!dc) return COLORREF(CLR_INVALID);
  const COLORREF old = dc->TextColor();
  dc->SetTextColor(color);
  return old;
}

COLORREF GetTextColor(HDC dc) { return dc ? dc->TextColor() : COLORREF(CLR_INVALID); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  if (!dc) return COLORREF(CLR_INVALID);
  const COLORREF old = dc->BkColor();
  dc->SetBkColor(color);
  return old;
}

COLORREF GetBkColor(HDC dc) { return dc ? dc->BkColor() : COLORREF(CLR_INVALID); }

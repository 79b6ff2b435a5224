// Scaled and unscaled copies between device contexts (see Resample.h).
#include <algorithm>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Resample.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::ResampleAxis;
using gfx::Surface;

// Only the area is cut to the target; the axes keep the uncut destination, so a partly hidden copy
// reads the same source pixels as a whole one. A destination from -5 to 20 is drawn from 0 to 20.
void Copy(HDC dst, const Surface& src, const ResampleAxis& ax, const ResampleAxis& ay) {
  Surface& out = *dst->Target();
  auto cut = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
  const RECT area{cut(ax.DeviceStart(), out.Width()), cut(ay.DeviceStart(), out.Height()),
                  cut(ax.DeviceEnd(), out.Width()), cut(ay.DeviceEnd(), out.Height())};
  gfx::ForEachVisible(*dst, area, [&](const RECT& c) {
    gfx::Resample(out, {0, 0}, c, src, ax, ay);
  });
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  if (!dst || !src || !dst->Target() || rop != SRCCOPY) return FALSE;
  const Surface* in = src->Target();
  // Nothing to copy counts as success, and zero lengths never reach the axes.
  if (w == 0 || h == 0 || sw == 0 || sh == 0 || !in || in->Empty()) return TRUE;
  const ResampleAxis ax(x, w, dst->Origin().x, dst->Scale(), sx, sw, src->Origin().x, src->Scale());
  const ResampleAxis ay(y, h, dst->Origin().y, dst->Scale(), sy, sh, src->Origin().y, src->Scale());
  if (in == dst->Target()) {
    const Surface copy = *in;  // overlapping copies within one surface read the old pixels
    Copy(dst, copy, ax, ay);
  } else {
    Copy(dst, *in, ax, ay);
  }
  return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  // Equal lengths on both sides never mirror, even when negative, but contexts of different scales
  // are still resampled.
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

// Scaled and unscaled copies between device contexts (nearest neighbour).
#include <cstdlib>
#include <cstring>
#include <vector>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::DeviceContext;
using gfx::Surface;

// Maps destination offsets along one axis to source coordinates: pixel i of
// |dstLen| samples the source pixel whose centre is nearest, and negative
// lengths mirror.
struct Axis {
  // Lengths are kept positive and starts at the lowest coordinate: d = 10 with dLen = -4 becomes
  // start 6, length 4. Two negative lengths cancel out, so only differing signs mirror. Sums are
  // made in 64 bits. Neither the source start nor its length is limited to the surface here.
  std::int64_t dstStart;  // logical, lowest coordinate
  std::int64_t dstLen;
  std::int64_t srcStart;  // target coordinates of the source surface, lowest coordinate
  std::int64_t srcLen;
  bool mirror;

  Axis(int d, int dLen, int s, int sLen, int srcOrigin)
      : dstStart(dLen < 0 ? std::int64_t(d) + dLen : d),
        dstLen(std::llabs(dLen)),
        srcStart((sLen < 0 ? std::int64_t(s) + sLen : s) + srcOrigin),
        srcLen(std::llabs(sLen)),
        mirror((dLen < 0) != (sLen < 0)) {}

  // Source coordinate for the logical destination coordinate `d`.
  std::int64_t Source(std::int64_t d) const {
    // Uses the pixel's centre, i + 1/2, doubled to stay in whole numbers. Enlarging 2 to 4 gives
    // offsets 0, 0, 1, 1; shrinking 4 to 2 gives 1 and 3; equal lengths give i itself. dstLen must
    // not be 0, which StretchBlt rules out beforehand.
    std::int64_t i = d - dstStart;
    if (mirror) i = dstLen - 1 - i;
    return srcStart + (2 * i + 1) * srcLen / (2 * dstLen);
  }
};

bool Inside(std::int64_t v, int limit) { return v >= 0 && v < limit; }

// With a source one pixel wide, each destination row has a single colour, so it is filled instead
// of copied pixel by pixel. Rows that map outside the source keep their old pixels.
void FillFromColumn(Surface& dst, const RECT& c, const Surface& src, std::int64_t sx,
                    const Axis& ay, int originY) {
  if (!Inside(sx, src.Width())) return;
  for (int ty = c.top; ty < c.bottom; ++ty) {
    const std::int64_t sy = ay.Source(ty - originY);
    if (Inside(sy, src.Height()))
      gfx::FillTarget(dst, {c.left, ty, c.right, ty + 1}, src.Pixel(int(sx), int(sy)));
  }
}

void CopyScaled(Surface& dst, const RECT& c, const Surface& src, const Axis& ax, const Axis& ay,
                POINT origin) {
  // Source columns are the same for every row, so they are worked out once per visible rectangle.
  // The vector is kept per thread to reuse its memory between calls.
  thread_local std::vector<std::int64_t> columns;
  columns.resize(std::size_t(c.Width()));
  for (int tx = c.left; tx < c.right; ++tx)
    columns[std::size_t(tx - c.left)] = ax.Source(tx - origin.x);
  for (int ty = c.top; ty < c.bottom; ++ty) {
    // Rows of c are target coordinates; taking off the origin gives the logical ones Axis expects.
    const std::int64_t sy = ay.Source(ty - origin.y);
    if (!Inside(sy, src.Height())) continue;
    const std::uint32_t* in = src.Row(int(sy));
    std::uint32_t* out = dst.Row(ty) + c.left;
    for (int i = 0; i < c.Width(); ++i)
      if (Inside(columns[std::size_t(i)], src.Width())) out[i] = in[columns[std::size_t(i)]];
  }
}

// Axis works in logical destination coordinates, while the visible rectangles are in target
// coordinates, so the origin is passed along to convert back. The source must not be the target's
// own surface, as pixels are written while others are still being read.
void Copy(DeviceContext* dst, const Surface& src, const Axis& ax, const Axis& ay) {
  Surface& out = *dst->Target();
  const POINT o = dst->Origin();
  const RECT area = gfx::TargetRect(*dst, ax.dstStart, ay.dstStart, ax.dstStart + ax.dstLen,
                                    ay.dstStart + ay.dstLen);
  gfx::ForEachVisible(*dst, area, [&](const RECT& c) {
    // For a length of 1, Source gives srcStart for every column, so that value stands for the
    // whole axis.
    if (ax.srcLen == 1)
      FillFromColumn(out, c, src, ax.srcStart, ay, o.y);
    else
      CopyScaled(out, c, src, ax, ay, o);
  });
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  if (!dst || !src || !dst->Target() || rop != SRCCOPY) return FALSE;
  const Surface* in = src->Target();
  // Nothing to copy counts as success. This also keeps zero lengths away from the division in
  // Axis::Source.
  if (w == 0 || h == 0 || sw == 0 || sh == 0 || !in || in->Empty()) return TRUE;
  const Axis ax(x, w, sx, sw, src->Origin().x);
  const Axis ay(y, h, sy, sh, src->Origin().y);
  if (in == dst->Target()) {
    const Surface copy = *in;  // overlapping copies within one surface read the old pixels
    Copy(dst, copy, ax, ay);
  } else {
    Copy(dst, *in, ax, ay);
  }
  return TRUE;
}

// Passing the same w and h for both sides gives a one-to-one mapping; a negative extent is
// negative on both, so it never mirrors.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

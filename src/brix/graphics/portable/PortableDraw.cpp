// Fills and alpha blending, row by row through BlendRow.h (SSE2 where built,
// the same pixels as BlendOverReference), so the pixels equal the pixman
// half's. (The Windows system's own per-pixel blend would not: it wraps a
// colour channel that is larger than its alpha, ours saturates at 255.)
#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/portable/BlendRow.h>

namespace gfx {

void FillTarget(Surface& s, const RECT& r, std::uint32_t argb) {
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) FillRow(s.Row(y) + r.left, r.Width(), argb);
}

void CompositeOver(DeviceContext& dst, const RECT& area, const Surface& src, int sx, int sy,
                   BYTE constantAlpha, bool perPixelAlpha) {
  Surface& out = *dst.Target();
  ForEachVisible(dst, area, [&](const RECT& c) {
    const int fromX = sx + (c.left - area.left);
    const int fromY = sy + (c.top - area.top);
    for (int row = 0; row < c.Height(); ++row) {
      BlendRowOver(src.Row(fromY + row) + fromX, out.Row(c.top + row) + c.left, c.Width(),
                   constantAlpha, perPixelAlpha);
    }
  });
}

}  // namespace gfx

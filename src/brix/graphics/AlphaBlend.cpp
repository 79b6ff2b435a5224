// Alpha blending between device contexts: the checks and the scaling are
// here, the blend itself is the graphics half's CompositeOver.
#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::DeviceContext;
using gfx::Surface;

bool SourceInside(const Surface& s, std::int64_t x, std::int64_t y, int w, int h) {
  return x >= 0 && y >= 0 && x + w <= s.Width() && y + h <= s.Height();
}

// The source rectangle scaled onto the destination rectangle, for the part
// of it that lies on the target (so hostile sizes cannot allocate much), as
// a surface whose top-left pixel covers target pixel (area.left, area.top).
Surface Scaled(const DeviceContext& dst, const RECT& area, int x, int y, int w, int h, HDC src,
               int sx, int sy, int sw, int sh) {
  Surface scaled(area.Width(), area.Height());
  const POINT o = dst.Origin();
  DeviceContext to(&scaled, {o.x - area.left, o.y - area.top},
                   gfx::Region(RECT{0, 0, area.Width(), area.Height()}));
  StretchBlt(&to, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
  return scaled;
}

}  // namespace

BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend) {
  if (!dst || !src || !dst->Target() || blend.BlendOp != AC_SRC_OVER) return FALSE;
  if (w < 0 || h < 0 || sw < 0 || sh < 0) return FALSE;
  const Surface* in = src->Target();
  if (w == 0 || h == 0 || sw == 0 || sh == 0 || !in || in->Empty()) return TRUE;
  const std::int64_t fromX = std::int64_t(sx) + src->Origin().x;
  const std::int64_t fromY = std::int64_t(sy) + src->Origin().y;
  if (!SourceInside(*in, fromX, fromY, sw, sh)) return FALSE;
  if (blend.SourceConstantAlpha == 0) return TRUE;
  const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  if (w == sw && h == sh && in != dst->Target()) {
    gfx::CompositeOver(*dst, x, y, w, h, *in, int(fromX), int(fromY), blend.SourceConstantAlpha,
                       perPixel);
  } else {
    const RECT area = gfx::TargetRect(*dst, x, y, std::int64_t(x) + w, std::int64_t(y) + h);
    if (area.IsEmpty()) return TRUE;
    const Surface scaled = Scaled(*dst, area, x, y, w, h, src, sx, sy, sw, sh);
    const POINT o = dst->Origin();
    gfx::CompositeOver(*dst, area.left - o.x, area.top - o.y, area.Width(), area.Height(), scaled,
                       0, 0, blend.SourceConstantAlpha, perPixel);
  }
  return TRUE;
}

BOOL DrawSurfaceBlended(HDC dc, int x, int y, const Surface& image) {
  if (!dc || !dc->Target()) return FALSE;
  if (image.Empty()) return TRUE;
  gfx::CompositeOver(*dc, x, y, image.Width(), image.Height(), image, 0, 0, 255, true);
  return TRUE;
}

BOOL DrawIconImage(HDC dc, int x, int y, const gfx::IconImage& icon) {
  return DrawSurfaceBlended(dc, x, y, icon.pixels);
}

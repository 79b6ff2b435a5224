// Alpha blending between device contexts: the checks and the scaling are
// here, the blend itself is the graphics half's CompositeOver.
#include <algorithm>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Resample.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::DeviceContext;
using gfx::Surface;

bool SourceInside(const Surface& s, std::int64_t x, std::int64_t y, int w, int h) {
  return x >= 0 && y >= 0 && x + w <= s.Width() && y + h <= s.Height();
}

// The source rectangle carried onto the destination's device pixels (see
// Resample.h), for the part `area` of them that lies on the target (so
// hostile sizes cannot allocate much), as a surface whose top-left pixel
// covers target pixel (area.left, area.top).
Surface Scaled(const RECT& area, const gfx::ResampleAxis& ax, const gfx::ResampleAxis& ay,
               const Surface& src) {
  Surface scaled(area.Width(), area.Height());
  gfx::Resample(scaled, {area.left, area.top}, area, src, ax, ay);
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
  const bool unscaled = dst->Scale() == gfx::kScale1 && src->Scale() == gfx::kScale1;
  if (w == sw && h == sh && unscaled && in != dst->Target()) {
    const RECT area = gfx::TargetRect(*dst, x, y, std::int64_t(x) + w, std::int64_t(y) + h);
    const POINT o = dst->Origin();
    gfx::CompositeOver(*dst, area, *in, int(fromX + (area.left - o.x - std::int64_t(x))),
                       int(fromY + (area.top - o.y - std::int64_t(y))), blend.SourceConstantAlpha,
                       perPixel);
  } else {
    const gfx::ResampleAxis ax(x, w, dst->Origin().x, dst->Scale(), sx, sw, src->Origin().x,
                               src->Scale());
    const gfx::ResampleAxis ay(y, h, dst->Origin().y, dst->Scale(), sy, sh, src->Origin().y,
                               src->Scale());
    const Surface& out = *dst->Target();
    auto cut = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
    const RECT area{cut(ax.DeviceStart(), out.Width()), cut(ay.DeviceStart(), out.Height()),
                    cut(ax.DeviceEnd(), out.Width()), cut(ay.DeviceEnd(), out.Height())};
    if (area.IsEmpty()) return TRUE;
    const Surface scaled = Scaled(area, ax, ay, *in);
    gfx::CompositeOver(*dst, area, scaled, 0, 0, blend.SourceConstantAlpha, perPixel);
  }
  return TRUE;
}

BOOL DrawSurfaceBlended(HDC dc, int x, int y, const Surface& image) {
  if (!dc || !dc->Target()) return FALSE;
  if (image.Empty()) return TRUE;
  if (dc->Scale() != gfx::kScale1) {
    // An image in its own pixels, each a logical one: scaled like a bitmap's.
    DeviceContext from(const_cast<Surface*>(&image));
    return GdiAlphaBlend(dc, x, y, image.Width(), image.Height(), &from, 0, 0, image.Width(),
                         image.Height(), BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  }
  const RECT area =
      gfx::TargetRect(*dc, x, y, std::int64_t(x) + image.Width(), std::int64_t(y) + image.Height());
  const POINT o = dc->Origin();
  gfx::CompositeOver(*dc, area, image, int(area.left - o.x - std::int64_t(x)),
                     int(area.top - o.y - std::int64_t(y)), 255, true);
  return TRUE;
}

BOOL DrawIconImage(HDC dc, int x, int y, const gfx::IconImage& icon) {
  return DrawSurfaceBlended(dc, x, y, icon.pixels);
}

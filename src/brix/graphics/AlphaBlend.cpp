// Alpha blending between device contexts through pixman's OVER operator,
// whose rounding and saturation equal BlendOverReference (checked in tests).
// Windows has no pixman, and the system's own per-pixel blend wraps a
// colour channel that is larger than its alpha (ours saturates at 255): there
// each pixel goes through BlendOverReference itself, so that both systems
// give the same pixels.
#ifndef _WIN32
#include <pixman.h>
#endif

#include <brix/graphics/Blend.h>
#include <brix/graphics/Clip.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::DeviceContext;
using gfx::Surface;

#ifdef _WIN32

// Blends `src` (whose pixel (sx, sy) lands on logical (x, y)) over the
// destination, w x h pixels, unscaled.
void Composite(DeviceContext& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
               BYTE constantAlpha, bool perPixelAlpha) {
  const POINT o = dst.Origin();
  const RECT area =
      gfx::TargetRect(dst, std::int64_t(x), y, std::int64_t(x) + w, std::int64_t(y) + h);
  Surface& out = *dst.Target();
  gfx::ForEachVisible(dst, area, [&](const RECT& c) {
    const int fromX = int(sx + (std::int64_t(c.left) - o.x - x));
    const int fromY = int(sy + (std::int64_t(c.top) - o.y - y));
    for (int row = 0; row < c.Height(); ++row) {
      const std::uint32_t* in = src.Row(fromY + row) + fromX;
      std::uint32_t* to = out.Row(c.top + row) + c.left;
      for (int i = 0; i < c.Width(); ++i)
        to[i] =
            gfx::BlendOverReference(gfx::ScaleSource(in[i], constantAlpha, perPixelAlpha), to[i]);
    }
  });
}

#else

// A pixman view of a surface in the format the blend needs: premultiplied
// ARGB, or opaque RGB when the source has no per-pixel alpha.
class SourceImage {
 public:
  SourceImage(const Surface& s, bool perPixelAlpha) {
    if (perPixelAlpha) {
      FImage = pixman_image_ref(s.Image());
    } else {
      auto* bits = const_cast<std::uint32_t*>(s.Data());
      FImage =
          pixman_image_create_bits(PIXMAN_x8r8g8b8, s.Width(), s.Height(), bits, s.Width() * 4);
    }
  }
  ~SourceImage() { pixman_image_unref(FImage); }
  SourceImage(const SourceImage&) = delete;
  SourceImage& operator=(const SourceImage&) = delete;
  pixman_image_t* Get() const { return FImage; }

 private:
  pixman_image_t* FImage;
};

// A solid mask scales the source by the constant alpha; none is needed at 255.
class ConstantMask {
 public:
  explicit ConstantMask(BYTE alpha) {
    if (alpha == 255) return;
    const pixman_color_t c{0, 0, 0, std::uint16_t(alpha * 257)};
    FImage = pixman_image_create_solid_fill(&c);
  }
  ~ConstantMask() {
    if (FImage) pixman_image_unref(FImage);
  }
  ConstantMask(const ConstantMask&) = delete;
  ConstantMask& operator=(const ConstantMask&) = delete;
  pixman_image_t* Get() const { return FImage; }

 private:
  pixman_image_t* FImage = nullptr;
};

// Blends `src` (whose pixel (sx, sy) lands on logical (x, y)) over the
// destination, w x h pixels, unscaled.
void Composite(DeviceContext& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy,
               BYTE constantAlpha, bool perPixelAlpha) {
  const SourceImage image(src, perPixelAlpha);
  const ConstantMask mask(constantAlpha);
  const POINT o = dst.Origin();
  const RECT area =
      gfx::TargetRect(dst, std::int64_t(x), y, std::int64_t(x) + w, std::int64_t(y) + h);
  pixman_image_t* out = dst.Target()->Image();
  gfx::ForEachVisible(dst, area, [&](const RECT& c) {
    const int fromX = int(sx + (std::int64_t(c.left) - o.x - x));
    const int fromY = int(sy + (std::int64_t(c.top) - o.y - y));
    pixman_image_composite32(PIXMAN_OP_OVER, image.Get(), mask.Get(), out, fromX, fromY, 0, 0,
                             c.left, c.top, c.Width(), c.Height());
  });
}

#endif  // _WIN32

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
    Composite(*dst, x, y, w, h, *in, int(fromX), int(fromY), blend.SourceConstantAlpha, perPixel);
  } else {
    const RECT area = gfx::TargetRect(*dst, x, y, std::int64_t(x) + w, std::int64_t(y) + h);
    if (area.IsEmpty()) return TRUE;
    const Surface scaled = Scaled(*dst, area, x, y, w, h, src, sx, sy, sw, sh);
    const POINT o = dst->Origin();
    Composite(*dst, area.left - o.x, area.top - o.y, area.Width(), area.Height(), scaled, 0, 0,
              blend.SourceConstantAlpha, perPixel);
  }
  return TRUE;
}

BOOL DrawSurfaceBlended(HDC dc, int x, int y, const Surface& image) {
  if (!dc || !dc->Target()) return FALSE;
  if (image.Empty()) return TRUE;
  Composite(*dc, x, y, image.Width(), image.Height(), image, 0, 0, 255, true);
  return TRUE;
}

BOOL DrawIconImage(HDC dc, int x, int y, const gfx::IconImage& icon) {
  return DrawSurfaceBlended(dc, x, y, icon.pixels);
}

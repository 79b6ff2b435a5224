// Fills and alpha blending through pixman: its vectorised fill, and its OVER
// operator, whose rounding and saturation equal BlendOverReference (checked
// in tests).
#include <pixman.h>

#include <brix/graphics/Clip.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/pixman/Pixman.h>

namespace gfx {

namespace {

// A pixman view of a surface in the format the blend needs: premultiplied
// ARGB, or opaque RGB when the source has no per-pixel alpha.
class SourceImage {
 public:
  SourceImage(const Surface& s, bool perPixelAlpha) {
    if (perPixelAlpha) {
      FImage = pixman_image_ref(PixmanImage(s));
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

}  // namespace

void FillTarget(Surface& s, const RECT& r, std::uint32_t argb) {
  if (r.IsEmpty()) return;
  pixman_fill(s.Data(), s.Width(), 32, r.left, r.top, r.Width(), r.Height(), argb);
}

void CompositeOver(DeviceContext& dst, const RECT& area, const Surface& src, int sx, int sy,
                   BYTE constantAlpha, bool perPixelAlpha) {
  const SourceImage image(src, perPixelAlpha);
  const ConstantMask mask(constantAlpha);
  pixman_image_t* out = PixmanImage(*dst.Target());
  ForEachVisible(dst, area, [&](const RECT& c) {
    const int fromX = sx + (c.left - area.left);
    const int fromY = sy + (c.top - area.top);
    pixman_image_composite32(PIXMAN_OP_OVER, image.Get(), mask.Get(), out, fromX, fromY, 0, 0,
                             c.left, c.top, c.Width(), c.Height());
  });
}

}  // namespace gfx

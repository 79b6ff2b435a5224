// The pixman half's view of a surface: a pixman image over its pixels, kept
// up as the pixels move.
#include <brix/graphics/Surface.h>

#include <pixman.h>

#include <brix/graphics/pixman/Pixman.h>

namespace gfx {

struct SurfaceAccess {
  static pixman_image_t* Image(const Surface& s) { return static_cast<pixman_image_t*>(s.FView); }
};

pixman_image_t* PixmanImage(const Surface& surface) { return SurfaceAccess::Image(surface); }

void Surface::Rewrap() {
  Unwrap();
  if (FWidth > 0 && FHeight > 0)
    FView = pixman_image_create_bits(PIXMAN_a8r8g8b8, FWidth, FHeight, FPixels.data(),
                                     FWidth * int(sizeof(std::uint32_t)));
}

void Surface::Unwrap() noexcept {
  if (FView) pixman_image_unref(static_cast<pixman_image_t*>(FView));
  FView = nullptr;
}

}  // namespace gfx

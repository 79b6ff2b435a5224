// pixman's own views of a surface and a region, for code that composites
// with pixman itself.
#include <gtest/gtest.h>

#include <pixman.h>

#include <brix/graphics/pixman/Pixman.h>

using namespace gfx;

TEST(Pixman, ImageViewsTheSurfacePixelsAndFollowsResizes) {
  Surface s(3, 2, 0xFF102030);
  pixman_image_t* image = PixmanImage(s);
  ASSERT_NE(image, nullptr);
  // The same address means the image works on the surface's own pixels, with no copy to keep in
  // step.
  EXPECT_EQ(pixman_image_get_data(image), s.Data());
  EXPECT_EQ(pixman_image_get_width(image), 3);
  EXPECT_EQ(pixman_image_get_height(image), 2);
  EXPECT_EQ(pixman_image_get_format(image), PIXMAN_a8r8g8b8);

  s.Resize(5, 4, 0);
  // Ask for the view again after a resize, since the size and the pixel address may both have
  // changed.
  image = PixmanImage(s);
  EXPECT_EQ(pixman_image_get_data(image), s.Data());
  EXPECT_EQ(pixman_image_get_width(image), 5);
  EXPECT_EQ(pixman_image_get_height(image), 4);

  Surface moved = std::move(s);
  // The image goes along with the moved pixels. A moved-from surface and an empty one have no
  // view, so callers must expect null.
  EXPECT_EQ(PixmanImage(moved), image);
  EXPECT_EQ(PixmanImage(s), nullptr);
  EXPECT_EQ(PixmanImage(Surface()), nullptr);
}

TEST(Pixman, RegionViewHoldsTheRegionsPixels) {
  Region r(RECT{0, 0, 4, 4});
  r.Subtract(RECT{1, 1, 3, 3});
  pixman_region32_t* native = PixmanRegion(r);
  EXPECT_EQ(pixman_region32_n_rects(native), int(r.Rects().size()));
  // The hole covers 1 to 2 both ways, so (2, 2) is outside the region and (0, 2) lies in the band
  // to its left.
  EXPECT_FALSE(pixman_region32_contains_point(native, 2, 2, nullptr));
  EXPECT_TRUE(pixman_region32_contains_point(native, 0, 2, nullptr));
}

/*
 * Draws simple shapes through a DeviceContext onto tiny surfaces and checks every pixel, as text
 * pictures or as exact colours.
 */
#include <gtest/gtest.h>

#include <string>

#include <brix/graphics/WinGdi.h>

using namespace gfx;

namespace {

constexpr std::uint32_t kBack = 0xFF000000;

// The surface as rows of characters: '.' background, '#' the colour drawn.
std::string Picture(const Surface& s, std::uint32_t ink) {
  // A colour that is neither background nor ink shows as '?', so a blended or wrong colour cannot
  // pass for either.
  std::string out;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x)
      out += s.Pixel(x, y) == kBack ? '.' : s.Pixel(x, y) == ink ? '#' : '?';
    out += '\n';
  }
  return out;
}

}  // namespace

TEST(Shapes, FillFrameAndLinesRespectOriginAndClip) {
  const COLORREF red = RGB(255, 0, 0);
  const std::uint32_t ink = FromColorRef(red);
  Surface s(6, 5, kBack);
  // The origin moves drawing one pixel right, but the clip is in surface coordinates: it leaves
  // out column 5 and still allows column 0.
  DeviceContext dc(&s, {1, 0}, Region(RECT{0, 0, 5, 5}));
  const RECT frame{0, 0, 4, 4};
  ASSERT_TRUE(FrameSolidRect(&dc, &frame, red));
  EXPECT_EQ(Picture(s, ink),
            ".####.\n"
            ".#..#.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
  s.Fill(kBack);
  // Moved by the origin this spans columns -2 to 10, and the clip trims it to columns 0 to 4 of
  // rows 3 and 4.
  const RECT fill{-3, 3, 10, 9};
  ASSERT_TRUE(FillSolidRect(&dc, &fill, red));
  ASSERT_TRUE(DrawLine(&dc, 3, 0, 0, 0, red));  // leaves out the end point
  // This line supplies the pixel at surface (1, 0) that the one before left out, and itself stops
  // before (4, 3).
  ASSERT_TRUE(DrawLine(&dc, 0, 0, 3, 3, red));
  EXPECT_EQ(Picture(s, ink),
            ".####.\n"
            "..#...\n"
            "...#..\n"
            "#####.\n"
            "#####.\n");
}

TEST(Shapes, VerticalGradientRunsFromTopToBottomColour) {
  Surface s(2, 5, kBack);
  DeviceContext dc(&s);
  const RECT r{0, 0, 2, 5};
  ASSERT_TRUE(GradientFillRect(&dc, &r, RGB(0, 100, 255), RGB(200, 0, 255)));
  // Four steps separate five rows, so red rises by 50 and green falls by 25 per row while blue
  // stays at 255.
  const std::uint32_t want[5] = {0xFF0064FF, 0xFF324BFF, 0xFF6432FF, 0xFF9619FF, 0xFFC800FF};
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(s.Pixel(0, y), want[y]) << "row " << y;
    EXPECT_EQ(s.Pixel(1, y), want[y]) << "row " << y;
  }
}

// Drawing on a context of another scale than 1: logical coordinates land on
// the device pixels the rounding rule gives, images from a 1x source are
// repeated at whole scales and repeated-then-averaged at fractional ones, and
// slices that share an edge leave no seam.
#include <gtest/gtest.h>

#include <brix/graphics/Scale.h>
#include <brix/graphics/WinGdi.h>

using namespace gfx;

namespace {

constexpr std::uint32_t kBack = 0xFF000000;
constexpr int kScales[] = {120, 150, 180, 240, 360};

bool InsideDevice(const RECT& logical, int scale, int x, int y) {
  const RECT d = ToDevice(logical, scale);
  return x >= d.left && x < d.right && y >= d.top && y < d.bottom;
}

// A 3 x 2 picture of distinct opaque colours.
Surface Picture() {
  Surface s(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      s.SetPixel(x, y, 0xFF000000u | std::uint32_t(0x402010 * (y * 3 + x + 1)));
  return s;
}

}  // namespace

TEST(ScaledDrawing, FillsFramesAndClipsLandOnTheRoundedDeviceEdges) {
  for (int scale : kScales) {
    SCOPED_TRACE(scale);
    Surface s(ToDevice(20, scale), ToDevice(12, scale), kBack);
    // Logical (0, 0) at (1, 2); clipped to logical x < 15 of the target.
    DeviceContext dc(&s, {1, 2}, Region(RECT{0, 0, 15, 12}), scale);
    const RECT fill{2, 1, 17, 5}, frame{0, 6, 7, 9};
    FillSolidRect(&dc, &fill, RGB(255, 0, 0));
    FrameSolidRect(&dc, &frame, RGB(0, 255, 0));
    int wrong = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) {
        const bool clip = InsideDevice(RECT{0, 0, 15, 12}, scale, x, y);
        const bool red = clip && InsideDevice(RECT{3, 3, 18, 7}, scale, x, y);
        const bool green = clip && InsideDevice(RECT{1, 8, 8, 11}, scale, x, y) &&
                           !InsideDevice(RECT{2, 9, 7, 10}, scale, x, y);
        const std::uint32_t want = red ? 0xFFFF0000 : green ? 0xFF00FF00 : kBack;
        wrong += s.Pixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ScaledDrawing, A1xImageIsRepeatedAtWholeScalesAndAveragedBetween) {
  Surface picture = Picture();
  DeviceContext from(&picture);
  for (int scale : {240, 360}) {
    SCOPED_TRACE(scale);
    const int k = scale / 120;
    Surface s(3 * k + 2 * k, 2 * k, kBack);
    DeviceContext dc(&s, {0, 0}, Region(RECT{0, 0, 5, 2}), scale);
    BitBlt(&dc, 1, 0, 3, 2, &from, 0, 0, SRCCOPY);
    for (int y = 0; y < 2 * k; ++y)
      for (int x = 0; x < 5 * k; ++x) {
        const int lx = x / k - 1, ly = y / k;
        EXPECT_EQ(s.Pixel(x, y), lx >= 0 && lx < 3 ? picture.Pixel(lx, ly) : kBack)
            << x << "," << y;
      }
  }
  // 1.5x: each logical pixel is repeated to 2 x 2 and every device pixel is
  // the mean of the 2x pixels it covers: device 0 is logical 0, device 1
  // half 0 and half 1, device 2 logical 1.
  Surface row(2, 1);
  row.SetPixel(0, 0, 0xFF204060);
  row.SetPixel(1, 0, 0xFF6080A1);
  DeviceContext rowFrom(&row);
  Surface s(3, 1, kBack);
  DeviceContext dc(&s, {0, 0}, Region(RECT{0, 0, 2, 1}), 180);
  BitBlt(&dc, 0, 0, 2, 1, &rowFrom, 0, 0, SRCCOPY);
  EXPECT_EQ(s.Pixel(0, 0), 0xFF204060u);
  EXPECT_EQ(s.Pixel(1, 0), 0xFF406081u);  // 0x80 + 0xA1 = 0x121: halves round up
  EXPECT_EQ(s.Pixel(2, 0), 0xFF6080A1u);
}

// A background stretched in slices (the bar's image behind each part) covers
// every device pixel once, at every scale: the slices' edges are snapped by
// one rule.
TEST(ScaledDrawing, SlicesThatShareALogicalEdgeLeaveNoSeam) {
  Surface column(1, 3);
  for (int y = 0; y < 3; ++y) column.SetPixel(0, y, 0xFF102030u + std::uint32_t(y) * 0x101010);
  DeviceContext from(&column);
  const int edges[] = {0, 3, 7, 8, 13, 21, 22, 29};
  for (int scale : kScales) {
    SCOPED_TRACE(scale);
    Surface s(ToDevice(29, scale), ToDevice(3, scale), kBack);
    DeviceContext dc(&s, {0, 0}, Region(RECT{0, 0, 29, 3}), scale);
    for (std::size_t i = 0; i + 1 < std::size(edges); ++i)
      StretchBlt(&dc, edges[i], 0, edges[i + 1] - edges[i], 3, &from, 0, 0, 1, 3, SRCCOPY);
    Surface whole(s.Width(), s.Height(), kBack);
    DeviceContext wholeDc(&whole, {0, 0}, Region(RECT{0, 0, 29, 3}), scale);
    StretchBlt(&wholeDc, 0, 0, 29, 3, &from, 0, 0, 1, 3, SRCCOPY);
    int differ = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) differ += s.Pixel(x, y) != whole.Pixel(x, y);
    EXPECT_EQ(differ, 0);
  }
}

// Blends and icons scale as copies do; a 2x source on a 2x context is copied
// pixel for pixel.
TEST(ScaledDrawing, BlendsAndTwiceSizedSourcesFollowTheSameRule) {
  Surface picture = Picture();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      picture.SetPixel(x, y, picture.Pixel(x, y) & 0x7F7F7F7F);  // half alpha
  DeviceContext from(&picture);
  Surface one(3, 2, 0xFF808080), two(6, 4, 0xFF808080), icon(6, 4, 0xFF808080);
  DeviceContext dc1(&one);
  DeviceContext dc2(&two, {0, 0}, Region(RECT{0, 0, 3, 2}), 240);
  DeviceContext dcIcon(&icon, {0, 0}, Region(RECT{0, 0, 3, 2}), 240);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(&dc1, 0, 0, 3, 2, &from, 0, 0, 3, 2, blend);
  GdiAlphaBlend(&dc2, 0, 0, 3, 2, &from, 0, 0, 3, 2, blend);
  DrawSurfaceBlended(&dcIcon, 0, 0, picture);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(two.Pixel(x, y), one.Pixel(x / 2, y / 2)) << x << "," << y;
      EXPECT_EQ(icon.Pixel(x, y), one.Pixel(x / 2, y / 2)) << x << "," << y;
    }

  Surface fine(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) fine.SetPixel(x, y, 0xFF000000u | std::uint32_t(y * 6 + x + 1));
  DeviceContext fineFrom(&fine, {0, 0}, Region(RECT{0, 0, 3, 2}), 240);
  Surface out(6, 4, kBack);
  DeviceContext dc(&out, {0, 0}, Region(RECT{0, 0, 3, 2}), 240);
  StretchBlt(&dc, 0, 0, 3, 2, &fineFrom, 0, 0, 3, 2, SRCCOPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out.Pixel(x, y), fine.Pixel(x, y)) << x << "," << y;
}

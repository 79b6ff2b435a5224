/*
 * Checks which source pixel StretchBlt and BitBlt bring to each destination pixel when they scale,
 * mirror, clip, shift origins or overlap. Most tests blit numbered pixels onto a plain background
 * and compare the result, so a mismatch shows which source position was read.
 */
#include <gtest/gtest.h>

#include <brix/graphics/WinGdi.h>

using namespace gfx;

namespace {

constexpr std::uint32_t kBack = 0xFF000000;

// The values stay distinct up to a width of 16, and the + 1 keeps pixel (0, 0) apart from kBack.
// In a 2 x 2 surface pixel (1, 1) is 0xFF000012.
Surface Numbered(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, 0xFF000000u | std::uint32_t(y * 16 + x + 1));
  return s;
}

}  // namespace

TEST(StretchBlt, OneColumnFillsEveryRowAcrossTheBar) {
  Surface column = Numbered(1, 22);
  Surface bar(432, 22, kBack);
  DeviceContext to(&bar), from(&column);
  ASSERT_TRUE(StretchBlt(&to, 0, 0, 432, 22, &from, 0, 0, 1, 22, SRCCOPY));
  for (int y = 0; y < 22; ++y)
    for (int x : {0, 1, 215, 430, 431})
      EXPECT_EQ(bar.Pixel(x, y), column.Pixel(0, y)) << x << "," << y;
}

TEST(StretchBlt, NearestNeighbourEnlargesShrinksAndMirrors) {
  Surface src = Numbered(2, 2);
  const std::uint32_t a = src.Pixel(0, 0), b = src.Pixel(1, 0), c = src.Pixel(0, 1),
                      d = src.Pixel(1, 1);
  struct Case {
    const char* name;
    int w, h, sw, sh;
    std::vector<std::uint32_t> expected;  // the 4 x 2 destination, row-major
  };
  // The expected pixels follow from sampling at pixel centres: with three from two, column 1 reads
  // (1 + 0.5) * 2 / 3 = 1, which is b, and one pixel from two reads 0.5 * 2 = 1 on each axis,
  // which is d.
  const Case cases[] = {
      {"double width", 4, 2, 2, 2, {a, a, b, b, c, c, d, d}},
      {"same size", 2, 2, 2, 2, {a, b, kBack, kBack, c, d, kBack, kBack}},
      {"shrink to one pixel", 1, 1, 2, 2, {d, kBack, kBack, kBack, kBack, kBack, kBack, kBack}},
      {"mirror horizontally", -2, 2, 2, 2, {b, a, kBack, kBack, d, c, kBack, kBack}},
      {"three from two", 3, 1, 2, 1, {a, b, b, kBack, kBack, kBack, kBack, kBack}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Surface dst(4, 2, kBack);
    DeviceContext to(&dst), from(&src);
    // A negative width extends to the left of x, so -2 starts at 2 to cover columns 0 and 1.
    const int x = t.w < 0 ? -t.w : 0;
    ASSERT_TRUE(StretchBlt(&to, x, 0, t.w, t.h, &from, 0, 0, t.sw, t.sh, SRCCOPY));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dst.Pixel(i % 4, i / 4), t.expected[std::size_t(i)]) << i;
  }
}

// Having nothing to copy counts as success, while the SRCPAINT operation is refused; neither may
// touch the destination.
TEST(StretchBlt, EmptySourceOrExtentDrawsNothing) {
  Surface src = Numbered(2, 2), empty;
  Surface dst(3, 3, kBack);
  DeviceContext to(&dst), from(&src), none(&empty);
  EXPECT_TRUE(StretchBlt(&to, 0, 0, 3, 3, &none, 0, 0, 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(&to, 0, 0, 3, 3, &from, 0, 0, 0, 2, SRCCOPY));
  EXPECT_TRUE(StretchBlt(&to, 0, 0, 0, 3, &from, 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(StretchBlt(&to, 0, 0, 3, 3, &from, 0, 0, 2, 2, 0x00EE0086));  // SRCPAINT
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dst.Pixel(x, y), kBack);
}

TEST(StretchBlt, ClipRegionOriginAndSourceEdges) {
  Surface src = Numbered(4, 4);
  Surface dst(5, 5, kBack);
  Region clip(RECT{0, 0, 5, 2});
  clip.Union(RECT{4, 4, 5, 5});
  DeviceContext to(&dst, {2, 1}, clip);
  DeviceContext from(&src, {1, 1}, Region());  // a source's clip does not matter
  // Logical (-2, -1) is target (0, 0); source logical (-1, -1) is its pixel (0, 0).
  ASSERT_TRUE(BitBlt(&to, -2, -1, 6, 6, &from, -1, -1, SRCCOPY));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // The clip is in target coordinates, unaffected by the origin. Its corner pixel (4, 4) is
      // visible but has no source pixel behind it, so it must keep the background.
      const bool visible = clip.Contains(x, y) && x < 4 && y < 4;  // the source is 4 x 4
      EXPECT_EQ(dst.Pixel(x, y), visible ? src.Pixel(x, y) : kBack) << x << "," << y;
    }
}

TEST(StretchBlt, CopyWithinOneSurfaceReadsTheOldPixels) {
  Surface s = Numbered(4, 1);
  const Surface before = s;
  DeviceContext dc(&s);
  // The ranges overlap: low bytes 1 2 3 4 must become 1 1 2 3. Copying in place from left to right
  // would spread the first pixel and give 1 1 1 1.
  ASSERT_TRUE(BitBlt(&dc, 1, 0, 3, 1, &dc, 0, 0, SRCCOPY));
  EXPECT_EQ(s.Pixel(0, 0), before.Pixel(0, 0));
  for (int x = 1; x < 4; ++x) EXPECT_EQ(s.Pixel(x, 0), before.Pixel(x - 1, 0));
}

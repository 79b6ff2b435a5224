#include <gtest/gtest.h>

#include <brix/graphics/Blend.h>
#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/WinGdi.h>

#include "TestImages.h"

using namespace gfx;

namespace {

constexpr BLENDFUNCTION kPerPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

}  // namespace

TEST(AlphaBlend, ReferenceRoundsAndSaturates) {
  // Red 200 over alpha 100: 200 + 100 * 155 / 255 = 260.8 saturates at 255;
  // green 50 + 60.8 rounds to 111; blue 0 + 60.8 to 61.
  EXPECT_EQ(BlendOverReference(0x64C83200, 0xFF646464), 0xFFFF6F3Du);
  // Alpha 200: 200 + 21.6 -> 222, 50 + 21.6 -> 72, 0 + 21.6 -> 22.
  EXPECT_EQ(BlendOverReference(0xC8C83200, 0xFF646464), 0xFFDE4816u);
  EXPECT_EQ(BlendOverReference(0x00000000, 0x12345678), 0x12345678u);
  EXPECT_EQ(BlendOverReference(0xFF010203, 0x12345678), 0xFF010203u);
  // The separator's row 2, right column (blue 135 over alpha 134) onto white:
  // 127 + 121, 131 + 121, and blue 135 + 121 = 256 held at 255.
  EXPECT_EQ(BlendOverReference(0x867F8387, 0xFFFFFFFF), 0xFFF8FCFFu);
  EXPECT_EQ(BlendOverReference(0x867F8387, 0xFF000000), 0xFF7F8387u);
}

// Every source channel value against every destination value, for every
// source alpha: the composited result must equal the reference exactly.
TEST(AlphaBlend, PixmanOverEqualsTheReferenceForAllByteValues) {
  Surface src(256, 256), dst(256, 256), expected(256, 256);
  for (int alpha = 0; alpha < 256; ++alpha) {
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        const std::uint32_t sp = ARGB(BYTE(alpha), BYTE(s), BYTE(255 - s), BYTE(s / 2));
        const std::uint32_t dp = ARGB(BYTE(d), BYTE(d), BYTE(255 - d), BYTE(d ^ 0x55));
        src.SetPixel(s, d, sp);
        dst.SetPixel(s, d, dp);
        expected.SetPixel(s, d, BlendOverReference(sp, dp));
      }
    DeviceContext to(&dst), from(&src);
    ASSERT_TRUE(GdiAlphaBlend(&to, 0, 0, 256, 256, &from, 0, 0, 256, 256, kPerPixel));
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        ASSERT_EQ(dst.Pixel(x, y), expected.Pixel(x, y))
            << "alpha " << alpha << " at " << x << "," << y;
  }
}

// The fast path for antialiased text against the reference, every channel
// value of colour and destination at every partial coverage.
TEST(AlphaBlend, OpaqueCoverageEqualsTheReference) {
  long mismatches = 0;
  for (std::uint32_t c = 0; c < 256; ++c)
    for (std::uint32_t d = 0; d < 256; d += 3)
      for (std::uint32_t a = 1; a < 255; ++a)
        for (int lane = 0; lane < 3; ++lane) {
          const std::uint32_t color =
              0xFF000000u | (c << (8 * lane)) | (0x37u << (8 * ((lane + 1) % 3)));
          const std::uint32_t dst =
              (d << (8 * lane)) | (0xC5u << (8 * ((lane + 2) % 3))) | (((d * 7) & 255) << 24);
          if (gfx::CoverOpaque(color, a, dst) !=
              gfx::BlendOverReference(gfx::ScaleSource(color, std::uint8_t(a), true), dst))
            ++mismatches;
        }
  EXPECT_EQ(mismatches, 0);
}

TEST(AlphaBlend, ConstantAlphaScalesTheSourceFirst) {
  Surface src(2, 1), dst(2, 1, 0xFF204060);
  src.SetPixel(0, 0, 0x80806040);
  src.SetPixel(1, 0, 0x11FFFFFF);  // ignored alpha without AC_SRC_ALPHA
  for (BYTE constant : {BYTE(0), BYTE(1), BYTE(77), BYTE(128), BYTE(254), BYTE(255)})
    for (BYTE format : {BYTE(0), AC_SRC_ALPHA}) {
      Surface out = dst;
      DeviceContext to(&out), from(&src);
      ASSERT_TRUE(
          GdiAlphaBlend(&to, 0, 0, 2, 1, &from, 0, 0, 2, 1, {AC_SRC_OVER, 0, constant, format}));
      for (int x = 0; x < 2; ++x)
        EXPECT_EQ(
            out.Pixel(x, 0),
            BlendOverReference(ScaleSource(src.Pixel(x, 0), constant, format), dst.Pixel(x, 0)))
            << "constant " << int(constant) << " format " << int(format) << " x " << x;
    }
}

// The separator over the status bar background, as a paint draws it.
TEST(AlphaBlend, SeparatorOverBackgroundNeverWraps) {
  const Surface separator = DecodeBmp(gfxtest::SeparatorBitmapFile()).pixels;
  Surface bar(6, 22);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 6; ++x) bar.SetPixel(x, y, y == 4 ? 0xFFFFFFFF : gfxtest::MainPixel(y));
  DeviceContext to(&bar), from(const_cast<Surface*>(&separator));
  ASSERT_TRUE(GdiAlphaBlend(&to, 2, 2, 2, 20, &from, 0, 0, 2, 20, kPerPixel));
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::uint32_t under = y == 4 ? 0xFFFFFFFF : gfxtest::MainPixel(y);
      const bool covered = x >= 2 && x < 4 && y >= 2;
      const std::uint32_t want =
          covered ? BlendOverReference(separator.Pixel(x - 2, y - 2), under) : under;
      EXPECT_EQ(bar.Pixel(x, y), want) << x << "," << y;
    }
  // Row 12 holds the separator's opaque row 10; row 4 its row 2, whose blue
  // lies above its alpha, over white: blue holds at 255 instead of wrapping.
  EXPECT_EQ(bar.Pixel(3, 12), 0xFFEFF7FFu);
  EXPECT_EQ(bar.Pixel(3, 4), 0xFFF8FCFFu);
}

TEST(AlphaBlend, ClipsToRegionOriginAndTarget) {
  Surface src(4, 4, 0x80800000);  // half-transparent premultiplied red
  Surface dst(6, 6, 0xFF000000);
  DeviceContext from(&src);
  DeviceContext to(&dst, {1, 1}, Region(RECT{0, 0, 4, 6}));
  ASSERT_TRUE(GdiAlphaBlend(&to, 1, -1, 4, 4, &from, 0, 0, 4, 4, kPerPixel));
  // Logical (1, -1)..(5, 3) is target (2, 0)..(6, 4), cut to x < 4 by the clip.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool hit = x >= 2 && x < 4 && y < 4;
      EXPECT_EQ(dst.Pixel(x, y), hit ? 0xFF800000u : 0xFF000000u) << x << "," << y;
    }
}

TEST(AlphaBlend, EmptyOrOutsideSourcesDrawNothingAndScaledBlendsUseNearest) {
  Surface dst(4, 1, 0xFF000000);
  Surface empty;
  Surface src(2, 1);
  src.SetPixel(0, 0, 0xFF0000FF);
  src.SetPixel(1, 0, 0xFF00FF00);
  DeviceContext to(&dst), none(&empty), from(&src);
  EXPECT_TRUE(GdiAlphaBlend(&to, 0, 0, 4, 1, &none, 0, 0, 0, 0, kPerPixel));
  EXPECT_FALSE(GdiAlphaBlend(&to, 0, 0, 4, 1, &from, 1, 0, 2, 1, kPerPixel));
  EXPECT_FALSE(GdiAlphaBlend(&to, 0, 0, -4, 1, &from, 0, 0, 2, 1, kPerPixel));
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF000000u);
  EXPECT_TRUE(GdiAlphaBlend(&to, 0, 0, 4, 1, &from, 0, 0, 2, 1, kPerPixel));
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.Pixel(2, 0), 0xFF00FF00u);
  EXPECT_EQ(dst.Pixel(3, 0), 0xFF00FF00u);
}

TEST(AlphaBlend, PremultiplyAndBackRoundToNearest) {
  struct Case {
    std::uint32_t straight;
    std::uint32_t premultiplied;
    std::uint32_t back;  // what dividing the premultiplied pixel gives
  };
  const Case cases[] = {
      {0x99FFFFFF, 0x99999999, 0x99FFFFFF},  // 60 % white
      {0x80C86432, 0x80643219, 0x80C76432},  // 200 -> 100.4 -> 100 -> 199.2: 199
      {0x01FF8001, 0x01010100, 0x01FFFF00},  // alpha 1 keeps only 0 or 255
      {0xFF123456, 0xFF123456, 0xFF123456},  // opaque: unchanged
      {0x00FFFFFF, 0x00000000, 0x00000000},  // transparent: colour 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.straight);
    EXPECT_EQ(Premultiply(c.straight), c.premultiplied);
    EXPECT_EQ(Unpremultiply(c.premultiplied), c.back);
  }
  // A channel above its alpha (not a premultiplied pixel) is capped.
  EXPECT_EQ(Unpremultiply(0x40FF2010u), 0x40FF8040u);
  // Every premultiplied value divides back to a colour that multiplies to it.
  for (std::uint32_t a = 1; a < 256; ++a)
    for (std::uint32_t c = 0; c <= a; ++c) {
      const std::uint32_t p = a << 24 | c;
      ASSERT_EQ(Premultiply(Unpremultiply(p)), p) << a << " " << c;
    }
}

/*
 * Builds small ICO files in memory and checks what DecodeIco, ChooseIcoEntry and DrawIconImage
 * make of them. FourBitEntry and AlphaEntry each produce one image: a DIB whose header gives twice
 * the image height, followed by a one-bit mask. MakeIco then puts a directory in front of it.
 * Decoded pixels are compared as premultiplied 0xAARRGGBB values, top row first. The error cases
 * damage a good file or entry at known offsets, or hand in a few raw bytes, and compare the exact
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/WinGdi.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

namespace {

const std::vector<std::uint32_t> kVga16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Mask rows, top row first: one bit per pixel, 1 = transparent.
Bytes MaskBytes(const std::vector<std::uint8_t>& topDownRows) {
  // Rows go in last to first because the mask, like the image, is stored bottom-up. Each row is
  // one byte plus three of padding to reach the four-byte row size, so this serves icons up to 8
  // pixels wide.
  Bytes b;
  for (auto it = topDownRows.rbegin(); it != topDownRows.rend(); ++it) {
    b.push_back(*it);
    b.resize(b.size() + 3, 0);
  }
  return b;
}

// A 4 x 2 icon, 4 bits per pixel: red, green, blue, white on top, with
// pixels (1, 0) and (0, 1) masked out.
Bytes FourBitEntry() {
  // The height is 4 for a 2-row image because an icon's header counts image and mask together.
  // Each hex digit is an index into kVga16: 9 is red, A green, C blue and F white.
  DibSpec desc{4, 4, 4, 40, 0, kVga16, {}, {{0x9A, 0xCF}, {0x9A, 0xCF}}};
  Bytes dib = MakeDib(desc);
  const Bytes mask = MaskBytes({0b01000000, 0b10000000});
  dib.insert(dib.end(), mask.begin(), mask.end());
  return dib;
}

// A 2 x 2 icon with straight alpha: opaque red, half-transparent (200, 100, 50), and two
// fully transparent pixels (one with colour bits left in it).
Bytes AlphaEntry(bool withAlpha) {
  // Without alpha the top byte is zero in all four pixels, which is how a 32-bit image that relies
  // on its mask looks. The colour bits stay the same, so both variants differ in alpha alone.
  const std::uint32_t half = withAlpha ? 0x80C86432 : 0x00C86432;
  const std::uint32_t red = withAlpha ? 0xFFFF0000 : 0x00FF0000;
  DibSpec desc{2, 4, 32, 40, 0, {}, {}, {RowBytes({red, half}, 32), RowBytes({0x00123456, 0}, 32)}};
  Bytes dib = MakeDib(desc);
  // The mask hides the whole bottom row, so both variants end with two transparent pixels there,
  // one by alpha and one by mask.
  const Bytes mask = MaskBytes({0b00000000, 0b11000000});
  dib.insert(dib.end(), mask.begin(), mask.end());
  return dib;
}

void ExpectPixels(const Surface& s, const std::vector<std::uint32_t>& expected) {
  // The size check comes first because the loop takes its indices from expected. A failed ASSERT
  // leaves only this helper, not the calling test.
  ASSERT_EQ(std::size_t(s.Width() * s.Height()), expected.size());
  for (int i = 0; i < int(expected.size()); ++i)
    EXPECT_EQ(s.Pixel(i % s.Width(), i / s.Width()), expected[std::size_t(i)]) << "pixel " << i;
}

}  // namespace

TEST(IcoCodec, FourBitImageTakesTransparencyFromItsMask) {
  const IconImage icon = DecodeIco(MakeIco({{4, 2, 4, FourBitEntry()}}));
  EXPECT_EQ(icon.bitCount, 4);
  ExpectPixels(icon.pixels, {0xFFFF0000, 0, 0xFF0000FF, 0xFFFFFFFF,  //
                             0, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
}

TEST(IcoCodec, StraightAlphaIsPremultipliedAndOldImagesUseTheMask) {
  // 200 * 128 / 255 = 100.4 -> 100, 100 -> 50.2 -> 50, 50 -> 25.1 -> 25.
  ExpectPixels(DecodeIco(MakeIco({{2, 2, 32, AlphaEntry(true)}})).pixels,
               {0xFFFF0000, 0x80643219, 0, 0});
  // With no alpha anywhere the mask decides: the second pixel becomes fully opaque and keeps 200,
  // 100, 50 unscaled.
  ExpectPixels(DecodeIco(MakeIco({{2, 2, 32, AlphaEntry(false)}})).pixels,
               {0xFFFF0000, 0xFFC86432, 0, 0});
}

TEST(IcoCodec, ChoosesClosestSizeThenDeepestFittingDepth) {
  const std::vector<IcoEntry> entries = {{16, 16, 4, 0, 1},
                                         {32, 32, 4, 0, 1},
                                         {32, 32, 32, 0, 1},
                                         {48, 48, 8, 0, 1},
                                         {16, 16, 32, 0, 1}};
  // Results are indices into entries. Size is settled first, then depth: asked for 16 at 8 bits,
  // the 32-bit image is too deep and the 4-bit one wins. A depth of 0 sets no limit. For 40, sizes
  // 32 and 48 are both 8 away; for 20, size 16 is 4 away and 32 is 12.
  EXPECT_EQ(ChooseIcoEntry(entries, 16, 32), 4);
  EXPECT_EQ(ChooseIcoEntry(entries, 16, 8), 0);
  EXPECT_EQ(ChooseIcoEntry(entries, 32, 0), 2);
  EXPECT_EQ(ChooseIcoEntry(entries, 32, 4), 1);
  EXPECT_EQ(ChooseIcoEntry(entries, 40, 32), 3) << "equally far: the larger image";
  EXPECT_EQ(ChooseIcoEntry(entries, 0, 0), 3) << "no size asked: the largest";
  EXPECT_EQ(ChooseIcoEntry(entries, 20, 32), 4);
}

TEST(IcoCodec, HostileFilesRaiseClearErrors) {
  const Bytes good = MakeIco({{4, 2, 4, FourBitEntry()}});
  // Overwrites four bytes in a copy, so good stays intact for the other cases. With one entry, the
  // directory record starts at 6, its data size is at 14 and its data offset at 18.
  auto patched = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    SetU32(b, at, v);
    return b;
  };
  Bytes noMask = FourBitEntry();
  // Drops one of the two mask rows; the pixels stay complete, so only the mask check can fail.
  noMask.resize(noMask.size() - 4);
  Bytes topDown = FourBitEntry();
  // Offset 8 of the DIB is its height, after the header size and the width; a negative height
  // means rows stored top-down.
  SetU32(topDown, 8, std::uint32_t(-4));
  struct Case {
    const char* name;
    Bytes file;
    std::string message;
  };
  const Case cases[] = {
      {"empty", {}, "ICO: header lies outside the file"},
      {"a cursor-less type",
       [&] {
         Bytes b = good;
         b[2] = 3;
         return b;
       }(),
       "ICO: not an icon file (bad header)"},
      {"no images", Bytes{0, 0, 1, 0, 0, 0}, "ICO: the file holds no images"},
      {"directory cut", Bytes(good.begin(), good.begin() + 12),
       "ICO: directory lies outside the file"},
      {"image past the end", patched(18, 5000), "ICO: image data lies outside the file"},
      {"image size past the end", patched(14, 0xFFFFFFFF), "ICO: image data lies outside the file"},
      {"empty image", patched(14, 0), "ICO: image 0 is empty"},
      {"mask missing", MakeIco({{4, 2, 4, noMask}}), "ICO: mask lies outside the file"},
      {"top-down image", MakeIco({{4, 2, 4, topDown}}),
       "ICO: icon images cannot be stored top-down"},
      {"header cut", MakeIco({{4, 2, 4, Bytes{40, 0, 0, 0, 4, 0, 0, 0}}}),
       "ICO: header lies outside the file"},
      {"unknown header", MakeIco({{4, 2, 4, Bytes(8, 0)}}), "ICO: unsupported header size 0"},
      {"absurd palette",
       [&] {
         Bytes e = FourBitEntry();
         // Offset 32 is the palette count; 4 bits per pixel can address 16 colours at most.
         SetU32(e, 32, 1000);
         return MakeIco({{4, 2, 4, e}});
       }(),
       "ICO: palette count 1000 out of range (at most 16)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeIco(c.file);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(DrawIconImage, BlendsOverTheBackgroundAndClips) {
  const IconImage icon = DecodeIco(MakeIco({{2, 2, 32, AlphaEntry(true)}}));
  Surface dst(4, 3, 0xFF204060);
  // The clip covers columns 0 and 1 of a surface 4 wide, so the second draw, at x = 1, has its
  // left column inside and its right column outside.
  DeviceContext dc(&dst, {0, 0}, Region(RECT{0, 0, 2, 3}));
  ASSERT_TRUE(DrawIconImage(&dc, 0, 1, icon));
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF204060u);
  EXPECT_EQ(dst.Pixel(0, 1), 0xFFFF0000u);
  // The source is already premultiplied, so the expected value comes from blending 0x80643219 and
  // not the straight colour.
  EXPECT_EQ(dst.Pixel(1, 1), BlendOverReference(0x80643219, 0xFF204060));
  EXPECT_EQ(dst.Pixel(0, 2), 0xFF204060u);
  EXPECT_EQ(dst.Pixel(1, 2), 0xFF204060u);
  ASSERT_TRUE(DrawIconImage(&dc, 1, 0, icon));
  EXPECT_EQ(dst.Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.Pixel(2, 0), 0xFF204060u) << "outside the clip";
}

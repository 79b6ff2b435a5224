/*
 * Checks the BMP decoder and encoder on files built in memory, with pixels compared as 0xAARRGGBB
 * values. The status bar images go through decoding and back to identical bytes, then small
 * surfaces test the encoder, and a table of tiny files covers the depths, headers and bit fields
 * the decoder reads. The last test damages a good file one way at a time and expects the exact
 * message of the check that refuses it.
 */
#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>
#include <brix/graphics/BmpCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

namespace {

// For tests that need only the pixels: the format DecodeBmp returns beside them is dropped.
Surface Decode(const Bytes& file) { return DecodeBmp(file).pixels; }

}  // namespace

TEST(BmpCodec, StatusBarImagesDecodeToTheirTables) {
  const Surface main = Decode(MainBitmapFile());
  ASSERT_EQ(main.Width(), 1);
  ASSERT_EQ(main.Height(), 22);
  for (int y = 0; y < 22; ++y) EXPECT_EQ(main.Pixel(0, y), MainPixel(y)) << "row " << y;

  const Surface separator = Decode(SeparatorBitmapFile());
  ASSERT_EQ(separator.Width(), 2);
  ASSERT_EQ(separator.Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(separator.Pixel(x, y), SeparatorPixel(x, y)) << x << "," << y;
  // Alpha is 0x86 (134) and blue 0x87 (135), so a decoder that clamped colours to alpha would
  // change this pixel.
  EXPECT_EQ(separator.Pixel(1, 2), 0x867F8387u) << "blue above alpha is kept as stored";

  const Surface grip = Decode(GripBitmapFile());
  ASSERT_EQ(grip.Width(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(grip.Pixel(x, y), GripPixel(x, y)) << x << "," << y;
  // Literal values pin the grip independently of GripPixel, which the loop above relies on.
  EXPECT_EQ(grip.Pixel(16, 8), 0xE0304767u);
  EXPECT_EQ(grip.Pixel(17, 9), 0x2B080C12u);
  EXPECT_EQ(grip.Pixel(15, 8), 0u);
}

TEST(BmpCodec, StoredImagesWriteBackByteForByte) {
  for (const Bytes& file : {MainBitmapFile(), SeparatorBitmapFile(), GripBitmapFile()}) {
    // The whole BmpImage is kept, since its format has to travel with the pixels to the encoder
    // for the bytes to match.
    const BmpImage image = DecodeBmp(file);
    EXPECT_EQ(EncodeBmp(image), file);
  }
  // 54 bytes of headers and 22 rows of one 24-bit pixel, each padded from 3 to 4 bytes: 54 + 88.
  EXPECT_EQ(MainBitmapFile().size(), 142u);
}

TEST(BmpCodec, EncoderWritesBottomUpRowsAndDropsAlphaAt24Bits) {
  Surface s(3, 2);
  // The two marked pixels lie in different rows and columns, so a flipped or mirrored result would
  // show.
  s.SetPixel(0, 0, 0x80112233);
  s.SetPixel(2, 1, 0xFF445566);
  const BmpImage full = DecodeBmp(EncodeBmp(s));
  EXPECT_EQ(full.format.bitCount, 32);
  EXPECT_EQ(full.pixels.Pixel(0, 0), 0x80112233u);
  EXPECT_EQ(full.pixels.Pixel(2, 1), 0xFF445566u);
  const Bytes rgb = EncodeBmp(s, true);
  EXPECT_EQ(rgb.size(), 54u + 2 * 12);  // 9 bytes per row padded to 12
  const BmpImage opaque = DecodeBmp(rgb);
  EXPECT_EQ(opaque.format.bitCount, 24);
  EXPECT_EQ(opaque.pixels.Pixel(0, 0), 0xFF112233u);
  // This pixel was never set; it comes back as opaque black because 24 bits store no alpha.
  EXPECT_EQ(opaque.pixels.Pixel(1, 0), 0xFF000000u);
  EXPECT_THROW(EncodeBmp(Surface()), EInvalidGraphicOperation);
}

TEST(BmpCodec, PalettedDepthsTopDownAndCoreHeader) {
  const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<std::uint32_t> fullPalette = palette;  // a core header always stores all 16
  fullPalette.resize(16, 0xFFFFFF);
  struct Case {
    const char* name;
    DibSpec desc;
    std::vector<std::uint32_t> expected;  // row-major, top row first
  };
  // Row bytes are listed top row first whatever the sign of the height, so both two-row cases
  // expect red over blue. Within a byte the leftmost pixel is in the highest bits: 0x12, 0x30
  // gives indices 1, 2, 3, and at 1 bit the ninth pixel is the top bit of the second byte. Wider
  // pixels are little-endian: bytes 1, 2, 3, 4 are 0x04030201, from which the V4 masks take red 1,
  // green 2, blue 3 and alpha 4.
  const Case cases[] = {
      {"1 bit",
       {9, 1, 1, 40, 0, {0x000000, 0xFFFFFF}, {}, {{0b10100000, 0b10000000}}},
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000, 0xFFFFFFFF}},
      {"4 bit",
       {3, 1, 4, 40, 0, palette, {}, {{0x12, 0x30}}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
      {"8 bit bottom-up", {1, 2, 8, 40, 0, palette, {}, {{1}, {3}}}, {0xFFFF0000, 0xFF0000FF}},
      {"8 bit top-down", {1, -2, 8, 40, 0, palette, {}, {{1}, {3}}}, {0xFFFF0000, 0xFF0000FF}},
      {"index past the palette is black",
       {2, 1, 8, 40, 0, palette, {}, {{2, 200}}},
       {0xFF00FF00, 0xFF000000}},
      {"core header", {2, 1, 4, 12, 0, fullPalette, {}, {{0x21}}}, {0xFF00FF00, 0xFFFF0000}},
      {"16 bit 5-5-5",
       {2, 1, 16, 40, 0, {}, {}, {{0x00, 0x7C, 0x1F, 0x00}}},
       {0xFFFF0000, 0xFF0000FF}},
      {"16 bit 5-6-5 fields",
       {1, 1, 16, 40, 3, {}, {0xF800, 0x07E0, 0x001F}, {{0xE0, 0x07}}},
       {0xFF00FF00}},
      {"32 bit fields, V4 with alpha mask",
       {1, 1, 32, 108, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, {{1, 2, 3, 4}}},
       {0x04010203}},
      {"32 bit fields without alpha are opaque",
       {1, 1, 32, 40, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF}, {{1, 2, 3, 4}}},
       {0xFF030201}},
      {"32 bit V5 keeps the alpha byte", {1, 1, 32, 124, 0, {}, {}, {{1, 2, 3, 0}}}, {0x00030201}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Surface s = Decode(MakeBmp(c.desc));
    // Fatal, because the loop below turns each index into a column and row using the decoded
    // width.
    ASSERT_EQ(s.Width() * s.Height(), int(c.expected.size()));
    for (int i = 0; i < int(c.expected.size()); ++i)
      EXPECT_EQ(s.Pixel(i % s.Width(), i / s.Width()), c.expected[std::size_t(i)]) << "pixel " << i;
  }
}

TEST(BmpCodec, HostileFilesRaiseClearErrors) {
  const Bytes good = MainBitmapFile();
  // Works on a copy, so every case starts from the same good file. Offsets used below are 10 for
  // the pixel data offset, 14 header size, 18 width, 22 height and 30 compression.
  auto patched = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    SetU32(b, at, v);
    return b;
  };
  auto withCount = [&](int bitCount, std::uint32_t clrUsed) {
    DibSpec desc{1, 1, bitCount, 40, 0, {}, {}, {{0}}};
    Bytes b = MakeBmp(desc);
    // The colour count is overwritten after the file is built, so it claims entries the file does
    // not hold. At 8 bits, 257 breaks the limit of 256, while 256 passes it and fails only because
    // the table would run past the end.
    SetU32(b, 46, clrUsed);
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
    std::string message;
  };
  const Case cases[] = {
      {"empty", {}, "BMP: not a BMP file (no \"BM\" signature)"},
      {"wrong signature", Bytes{'P', 'K', 0, 0}, "BMP: not a BMP file (no \"BM\" signature)"},
      {"a PNG file", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0},
       "BMP: not a BMP file (a PNG file: read it as a PNG image)"},
      {"header cut", Bytes(good.begin(), good.begin() + 30), "BMP: header lies outside the file"},
      {"pixels cut", Bytes(good.begin(), good.end() - 1), "BMP: pixel data lies outside the file"},
      {"pixel offset past the end", patched(10, 1000), "BMP: pixel data lies outside the file"},
      {"pixel offset inside the header", patched(10, 20),
       "BMP: pixel data offset 20 lies inside the headers"},
      {"negative width", patched(18, std::uint32_t(-5)), "BMP: invalid width -5"},
      {"zero height", patched(22, 0), "BMP: invalid height 0"},
      {"absurd width", patched(18, 100000),
       "BMP: image of 100000 x 22 pixels exceeds the limit of 16384 per side and 67108864 pixels"},
      {"too many pixels",
       [&] {
         // Each side is exactly at its limit, so only the total of 268435456 pixels is too large.
         Bytes b = patched(18, 16384);
         SetU32(b, 22, 16384);
         return b;
       }(),
       "BMP: image of 16384 x 16384 pixels exceeds the limit of 16384 per side and 67108864 "
       "pixels"},
      {"size overflowing 32 bits",
       [&] {
         // In 32 bits this product wraps to 1, which would slip under a limit on the pixel count.
         Bytes b = patched(18, 0x7FFFFFFF);
         SetU32(b, 22, 0x7FFFFFFF);
         return b;
       }(),
       "BMP: image of 2147483647 x 2147483647 pixels exceeds the limit of 16384 per side and "
       "67108864 pixels"},
      {"bad header size", patched(14, 41), "BMP: unsupported header size 41"},
      {"bad bit count",
       [&] {
         // Written as a single byte because bit count and plane count are 16-bit fields: SetU32 at
         // 28 would run into the compression, and at 26 into the bit count.
         Bytes b = good;
         b[28] = 7;
         return b;
       }(),
       "BMP: unsupported bit count 7"},
      {"two planes",
       [&] {
         Bytes b = good;
         b[26] = 2;
         return b;
       }(),
       "BMP: plane count 2 is not 1"},
      {"RLE8 at 24 bits", patched(30, 1), "BMP: RLE8 needs 8 bits per pixel, not 24"},
      {"JPEG", patched(30, 4), "BMP: unsupported compression 4 (JPEG)"},
      {"bit fields at 24 bits", patched(30, 3),
       "BMP: bit fields need 16 or 32 bits per pixel, not 24"},
      {"palette too long", withCount(8, 257), "BMP: palette count 257 out of range (at most 256)"},
      {"4-bit palette too long", withCount(4, 17),
       "BMP: palette count 17 out of range (at most 16)"},
      {"palette past the end", withCount(8, 256), "BMP: palette lies outside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // An exception of an unrelated type is not caught below and fails the test, as does a file
      // that decodes.
      DecodeBmp(c.file);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      // The full text is compared, so a file refused by a different check than the intended one
      // fails too.
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

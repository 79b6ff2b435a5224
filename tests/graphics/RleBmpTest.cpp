// Run-length encoded BMP files (RLE8 and RLE4): small hand-encoded images
// with every escape, and hostile streams with the error each must give.
#include <gtest/gtest.h>

#include <string>

#include <brix/base/SysUtils.h>
#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/IcoCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

namespace {

// Indices 0 to 3 are valid here, so 4 is the smallest index the error cases can use to leave the
// palette.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// The same four colours with full alpha, as decoded pixels hold them: K is index 0, R is 1, G is 2
// and B is 3.
constexpr std::uint32_t K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;

}  // namespace

// Each stream is small enough to trace by hand, and the whole image is compared, so pixels that a
// delta or an early end skips are checked as well as those written.
TEST(RleBmp, EscapesDecodeToTheirPixels) {
  struct Case {
    const char* name;
    int width;
    int height;
    int bitCount;
    Bytes encoded;
    std::vector<std::uint32_t> expected;  // top row first
  };
  // In the first case 3, 1 puts three R in the bottom row and 0, 0 ends it; 2, 2 and 1, 3 then
  // give G, G, B above, and 0, 1 ends the image. In the first delta case, one R leaves x at 1, and
  // the delta (1, 1) moves to x 2 of the next row up, where B lands. In RLE4 each byte holds two
  // indices, high half first, so 0x12, 0x31, 0x20 read as 1, 2, 3, 1, 2 and the last half is
  // unused.
  const Case cases[] = {
      // The bottom row comes first.
      {"RLE8 runs and end of row",
       3,
       2,
       8,
       {3, 1, 0, 0, 2, 2, 1, 3, 0, 0, 0, 1},
       {G, G, B, R, R, R}},
      {"RLE8 absolute run padded to 16 bits", 3, 1, 8, {0, 3, 1, 2, 3, 0, 0, 1}, {R, G, B}},
      {"RLE8 delta skips pixels, which keep index 0",
       3,
       2,
       8,
       {1, 1, 0, 2, 1, 1, 1, 3, 0, 1},
       {K, K, B, R, K, K}},
      {"RLE8 early end of image leaves index 0", 2, 2, 8, {1, 2, 0, 1}, {K, K, G, K}},
      {"RLE4 run alternates its two indices", 3, 1, 4, {3, 0x12, 0, 1}, {R, G, R}},
      {"RLE4 absolute run of 3 bytes padded to 4",
       5,
       1,
       4,
       {0, 5, 0x12, 0x31, 0x20, 0, 0, 1},
       {R, G, B, R, G}},
      {"RLE4 delta, end of row, then a run",
       3,
       2,
       4,
       {0, 2, 2, 0, 1, 0x30, 0, 0, 2, 0x21, 0, 1},
       {G, R, K, K, K, B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BmpImage image =
        DecodeBmp(MakeRleBmp(c.width, c.height, c.bitCount, kPalette, c.encoded));
    // The size must hold before the loop below reads pixels by the expected width and height.
    ASSERT_EQ(image.pixels.Width(), c.width);
    ASSERT_EQ(image.pixels.Height(), c.height);
    // i counts from the top left along the rows; at width 3, i = 4 is x 1 of row 1.
    for (int i = 0; i < c.width * c.height; ++i)
      EXPECT_EQ(image.pixels.Pixel(i % c.width, i / c.width), c.expected[std::size_t(i)])
          << "pixel " << i;
    // Written back uncompressed, 32 bits, the same pixels.
    EXPECT_EQ(DecodeBmp(EncodeBmp(image)).pixels.Pixel(0, 0), c.expected[0]);
  }
}

// The whole message is compared, so the position, run length and limits it reports are tested
// along with the refusal. Rows in these messages count in stored order, row 0 being the bottom
// one.
TEST(RleBmp, HostileStreamsRaiseClearErrors) {
  struct Case {
    const char* name;
    Bytes file;
    std::string message;
  };
  // Both helpers fix the image at 3 x 2, which is where the width 3 in the expected messages comes
  // from.
  const auto rle8 = [](const Bytes& encoded) { return MakeRleBmp(3, 2, 8, kPalette, encoded); };
  const auto rle4 = [](const Bytes& encoded) { return MakeRleBmp(3, 2, 4, kPalette, encoded); };
  // Positions follow from what was decoded before the error. In the second case 2, 1 leaves x at
  // 2, so an absolute run of 3 would reach 5 in a row of 3. In the case of pixels past the last
  // row, two ends of row use up both rows before the next run starts.
  const Case cases[] = {
      {"run past the end of a row", rle8({4, 1, 0, 1}),
       "BMP: RLE8 run of 4 pixels at x 0 passes the end of row 0 (width 3)"},
      {"absolute run past the end of a row", rle8({2, 1, 0, 3, 1, 1, 1, 0, 0, 1}),
       "BMP: RLE8 run of 3 pixels at x 2 passes the end of row 0 (width 3)"},
      {"RLE4 run past the end of a row", rle4({4, 0x11, 0, 1}),
       "BMP: RLE4 run of 4 pixels at x 0 passes the end of row 0 (width 3)"},
      {"pixels past the last row", rle8({0, 0, 0, 0, 1, 1, 0, 1}),
       "BMP: RLE8 data runs past the last row"},
      {"delta past the right edge", rle8({1, 1, 0, 2, 3, 0}),
       "BMP: RLE8 delta (3, 0) from x 1 of row 0 moves outside the image"},
      {"delta past the top row", rle8({0, 2, 0, 2}),
       "BMP: RLE8 delta (0, 2) from x 0 of row 0 moves outside the image"},
      {"stream ends without end of image", rle8({3, 1}),
       "BMP: RLE8 data ends before its end-of-image marker"},
      {"stream ends inside an absolute run", rle8({0, 3, 1}),
       "BMP: RLE8 data ends before its end-of-image marker"},
      {"stream ends inside a delta", rle4({0, 2, 1}),
       "BMP: RLE4 data ends before its end-of-image marker"},
      {"empty stream", rle8({}), "BMP: RLE8 data ends before its end-of-image marker"},
      {"palette index out of range", rle8({1, 4, 0, 1}),
       "BMP: RLE8 palette index 4 out of range (4 colours)"},
      {"RLE4 index out of range in a run", rle4({2, 0x15, 0, 1}),
       "BMP: RLE4 palette index 5 out of range (4 colours)"},
      {"RLE4 index out of range in an absolute run", rle4({0, 3, 0x12, 0xF0, 0, 1}),
       "BMP: RLE4 palette index 15 out of range (4 colours)"},
      {"top-down", MakeRleBmp(3, -2, 8, kPalette, {0, 1}),
       "BMP: RLE8 images cannot be stored top-down"},
      {"RLE8 at 4 bits",
       [] {
         // MakeRleBmp picks the compression that fits the depth, so the mismatch has to be patched
         // in. Byte 30 is the low byte of the compression field: 14 bytes of file header, then 16
         // into the info header.
         Bytes b = MakeRleBmp(3, 2, 4, kPalette, {0, 1});
         b[30] = 1;
         return b;
       }(),
       "BMP: RLE8 needs 8 bits per pixel, not 4"},
      {"RLE4 at 8 bits",
       [] {
         // The reverse mismatch: 8 bits per pixel with the compression number of RLE4.
         Bytes b = MakeRleBmp(3, 2, 8, kPalette, {0, 1});
         b[30] = 2;
         return b;
       }(),
       "BMP: RLE4 needs 4 bits per pixel, not 8"},
      {"image size past the end of the file", MakeRleBmp(3, 2, 8, kPalette, {0, 1}, 1000),
       "BMP: pixel data lies outside the file"},
      {"absurd size", MakeRleBmp(100000, 2, 8, kPalette, {0, 1}),
       "BMP: image of 100000 x 2 pixels exceeds the limit of 16384 per side and 67108864 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeBmp(c.file);
      // Reached when the decoder accepts the stream; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(RleBmp, IconImagesMayNotBeCompressed) {
  // An icon's DIB states twice the icon's height, to count the mask, so a 2 x 2 icon needs height
  // 4 here.
  const Bytes file = MakeRleBmp(2, 4, 8, kPalette, {0, 1});
  // An icon entry holds the DIB without the 14-byte BMP file header, so that part is cut off.
  const Bytes dib(file.begin() + 14, file.end());
  try {
    DecodeIco(MakeIco({{2, 2, 8, dib}}));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "ICO: unsupported compression 1 (RLE8)");
  }
}

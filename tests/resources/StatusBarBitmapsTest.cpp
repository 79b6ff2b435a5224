// The three status-bar bitmaps, as the window definition stores them, hold
// exactly the designed pixels.
#include <gtest/gtest.h>

#include <utility>

#include "StatusBarTables.h"
#include "StoredImage.h"

namespace {

// A bitmap's stored data: 32-bit little-endian byte count, then the BMP file.
StoredImage StoredBitmap(const char* property, std::size_t expectedFileSize) {
  // The expected size also covers the four count bytes, so it is compared as 4 + expectedFileSize.
  Bytes data = HexBlock(DefinitionText(), property);
  EXPECT_EQ(data.size(), 4 + expectedFileSize) << property;
  // With fewer than four bytes there is no count to read. The empty image returned has width 0, so
  // the caller's size assertion ends the test before At can index an empty pixel vector.
  if (data.size() < 4) return {};
  EXPECT_EQ(U32(data, 0), data.size() - 4) << property << " byte count";
  StoredImage img = ReadBmp(Bytes(data.begin() + 4, data.end()));
  return img;
}

Pixel FromTable(sbtables::Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

TEST(StatusBarBitmaps, MainBitmapIsTheGlassGradient) {
  // 142 is 54 header bytes plus 22 rows of 4: one 24-bit pixel takes 3 bytes and each row is
  // padded to a multiple of 4.
  StoredImage img = StoredBitmap("MainBitmap.Data", 142);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(1, 22));
  EXPECT_EQ(img.bits, 24);
  for (int y = 0; y < 22; ++y)
    EXPECT_EQ(img.At(0, y), FromTable(sbtables::MainPixel(y))) << "row " << y;
}

TEST(StatusBarBitmaps, SeparatorHoldsTheStoredPremultipliedValues) {
  // Rows of 32-bit pixels need no padding, so the size is 54 + 160 = 214 bytes.
  StoredImage img = StoredBitmap("SeparatorBitmap.Data", 54 + 2 * 20 * 4);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(2, 20));
  EXPECT_EQ(img.bits, 32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(img.At(x, y), FromTable(sbtables::SeparatorPixel(x, y)))
          << "(" << x << ", " << y << ")";
}

TEST(StatusBarBitmaps, GripIsSixShadowedDotsOnTransparency) {
  // Here 54 + 1600 = 1654 bytes, again without padding.
  StoredImage img = StoredBitmap("GripBitmap.Data", 54 + 20 * 20 * 4);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(20, 20));
  EXPECT_EQ(img.bits, 32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(img.At(x, y), FromTable(sbtables::GripPixel(x, y))) << "(" << x << ", " << y << ")";
  }
}

}  // namespace

// The three status-bar bitmaps, as the window definition stores them, hold
// exactly the designed pixels.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

#include "StoredImage.h"

namespace {

// A bitmap's stored data: 32-bit little-endian byte count, then the BMP file.
StoredImage StoredBitmap(const char* property, std::size_t expectedFileSize) {
  Bytes data = HexBlock(DefinitionText(), property);
  EXPECT_EQ(data.size(), 4 + expectedFileSize) << property;
  if (data.size() < 4) return {};
  EXPECT_EQ(U32(data, 0), data.size() - 4) << property << " byte count";
  StoredImage img = ReadBmp(Bytes(data.begin() + 4, data.end()));
  return img;
}

TEST(StatusBarBitmaps, MainBitmapIsTheGlassGradient) {
  const std::array<Pixel, 22> rows = {{
      {77, 123, 167},  {237, 245, 250}, {213, 226, 238}, {213, 226, 238}, {209, 226, 239},
      {203, 224, 239}, {197, 222, 240}, {190, 221, 240}, {183, 219, 241}, {182, 223, 244},
      {128, 181, 233}, {131, 183, 234}, {136, 186, 234}, {140, 190, 236}, {143, 193, 238},
      {146, 197, 239}, {149, 200, 241}, {153, 204, 243}, {158, 208, 245}, {163, 212, 247},
      {169, 216, 250}, {175, 220, 251},
  }};
  StoredImage img = StoredBitmap("MainBitmap.Data", 142);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(1, 22));
  EXPECT_EQ(img.bits, 24);
  for (int y = 0; y < 22; ++y) {
    Pixel want = rows[std::size_t(y)];
    want.a = 255;
    EXPECT_EQ(img.At(0, y), want) << "row " << y;
  }
}

TEST(StatusBarBitmaps, SeparatorHoldsTheStoredPremultipliedValues) {
  const std::array<std::array<Pixel, 2>, 20> rows = {{
      {{{30, 48, 65, 100}, {93, 96, 99, 99}}},       {{{35, 56, 77, 116}, {108, 111, 115, 115}}},
      {{{40, 65, 88, 133}, {127, 131, 135, 134}}},   {{{46, 73, 100, 151}, {142, 147, 152, 151}}},
      {{{52, 82, 112, 170}, {160, 166, 171, 170}}},  {{{57, 91, 124, 188}, {176, 182, 188, 187}}},
      {{{62, 98, 134, 203}, {192, 199, 205, 204}}},  {{{67, 107, 145, 220}, {206, 213, 220, 219}}},
      {{{71, 113, 153, 233}, {220, 228, 235, 234}}}, {{{74, 119, 161, 246}, {231, 238, 246, 246}}},
      {{{77, 123, 167, 255}, {239, 247, 255, 255}}}, {{{74, 119, 161, 246}, {230, 237, 245, 245}}},
      {{{71, 113, 154, 235}, {220, 228, 235, 234}}}, {{{66, 106, 144, 220}, {207, 214, 221, 220}}},
      {{{62, 99, 135, 204}, {193, 200, 206, 205}}},  {{{57, 91, 124, 187}, {177, 183, 189, 188}}},
      {{{52, 82, 112, 170}, {160, 166, 171, 169}}},  {{{46, 74, 100, 151}, {142, 146, 151, 150}}},
      {{{40, 65, 88, 133}, {126, 130, 134, 133}}},   {{{35, 56, 77, 116}, {110, 113, 117, 116}}},
  }};
  StoredImage img = StoredBitmap("SeparatorBitmap.Data", 54 + 2 * 20 * 4);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(2, 20));
  EXPECT_EQ(img.bits, 32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(img.At(x, y), rows[std::size_t(y)][std::size_t(x)]) << "(" << x << ", " << y << ")";
}

TEST(StatusBarBitmaps, GripIsSixShadowedDotsOnTransparency) {
  const std::set<std::pair<int, int>> dots = {{16, 8}, {12, 12}, {16, 12},
                                              {8, 16}, {12, 16}, {16, 16}};
  const Pixel core{48, 71, 103, 224}, shadow{8, 12, 18, 43}, clear{0, 0, 0, 0};
  StoredImage img = StoredBitmap("GripBitmap.Data", 54 + 20 * 20 * 4);
  ASSERT_EQ(std::make_pair(img.width, img.height), std::make_pair(20, 20));
  EXPECT_EQ(img.bits, 32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      int dx = x % 4, dy = y % 4;
      bool inDot = dx < 2 && dy < 2 && dots.contains({x - dx, y - dy});
      Pixel want = !inDot ? clear : (dx == 0 && dy == 0) ? core : shadow;
      EXPECT_EQ(img.At(x, y), want) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace

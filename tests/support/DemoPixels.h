// What the demo's window shows, pixel by pixel, wherever it runs (X11,
// Wayland): the status bar's background rows, the separators, the grip, at
// the designed size and at any other. Works on any image type with Width,
// Height and At(x, y) giving 0x00RRGGBB.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace demopixels {

constexpr const char* kTitle = "TBrixStatusBar Example";
constexpr int kClientWidth = 432;
constexpr int kClientHeight = 167;
constexpr int kBarHeight = 22;

struct Rgb {
  int R, G, B;
};

inline Rgb Split(std::uint32_t P) {
  return {int(P >> 16 & 0xFF), int(P >> 8 & 0xFF), int(P & 0xFF)};
}

// Blending rounds a little differently from one path to another.
inline bool IsNear(std::uint32_t Actual, Rgb Expected, int Tolerance = 3) {
  const Rgb a = Split(Actual);
  return std::abs(a.R - Expected.R) <= Tolerance && std::abs(a.G - Expected.G) <= Tolerance &&
         std::abs(a.B - Expected.B) <= Tolerance;
}

inline ::testing::AssertionResult Near(std::uint32_t Actual, Rgb Expected, int Tolerance = 3) {
  if (IsNear(Actual, Expected, Tolerance)) return ::testing::AssertionSuccess();
  const Rgb a = Split(Actual);
  return ::testing::AssertionFailure()
         << "pixel (" << a.R << ", " << a.G << ", " << a.B << ") is not near (" << Expected.R
         << ", " << Expected.G << ", " << Expected.B << ")";
}

// The status bar's background rows, a separator's opaque middle and a grip
// dot's core and shadow (both blended over background row 10).
constexpr Rgb kTopLine{77, 123, 167};
constexpr Rgb kRow1{237, 245, 250};
constexpr Rgb kRow10{128, 181, 233};
constexpr Rgb kRow21{175, 220, 251};
constexpr Rgb kSeparatorDark{77, 123, 167};
constexpr Rgb kSeparatorLight{239, 247, 255};
constexpr Rgb kGripCore{64, 93, 131};
constexpr Rgb kGripShadow{114, 163, 212};

// The bar's own pixels wherever the client area now ends.
template <typename Image>
void ExpectStatusBarDrawn(const Image& Client) {
  ASSERT_GE(Client.Height, kBarHeight);
  const int top = Client.Height - kBarHeight;
  const int right = Client.Width;
  EXPECT_TRUE(Near(Client.At(right - 30, top), kTopLine));
  EXPECT_TRUE(Near(Client.At(right - 30, top + 1), kRow1));
  EXPECT_TRUE(Near(Client.At(right - 30, top + 21), kRow21));
  // The grip's top dot: core at (16, 8) of the 20 x 20 image in the corner.
  EXPECT_TRUE(Near(Client.At(right - 4, top + 10), kGripCore));
  EXPECT_TRUE(Near(Client.At(right - 3, top + 10), kGripShadow));
}

// Whether the grip's top dot sits in the corner where the client area ends.
template <typename Image>
bool GripDrawnInCorner(const Image& Client) {
  return Client.Height >= kBarHeight &&
         IsNear(Client.At(Client.Width - 4, Client.Height - kBarHeight + 10), kGripCore);
}

// The client area at its designed size: the bar's rows in a column of
// panel 2 that nothing covers, the three panels' separators, and a plain
// form above the bar.
template <typename Image>
void ExpectDesignedPixels(const Image& Client) {
  ASSERT_EQ(Client.Width, kClientWidth);
  ASSERT_EQ(Client.Height, kClientHeight);
  ExpectStatusBarDrawn(Client);
  EXPECT_TRUE(Near(Client.At(124, 145), kTopLine, 0));
  EXPECT_TRUE(Near(Client.At(124, 146), kRow1, 0));
  EXPECT_TRUE(Near(Client.At(124, 155), kRow10, 0));
  EXPECT_TRUE(Near(Client.At(124, 166), kRow21, 0));
  for (int x : {80, 120, 270}) {
    EXPECT_TRUE(Near(Client.At(x, 145 + 12), kSeparatorDark)) << "separator at x = " << x;
    EXPECT_TRUE(Near(Client.At(x + 1, 145 + 12), kSeparatorLight)) << "separator at x = " << x;
  }
  EXPECT_EQ(Client.At(200, 60), Client.At(10, 10));
}

// Green pixels across the middle of the progress bar.
template <typename Image>
int FilledPixels(const Image& Client) {
  const int y = Client.Height - kBarHeight + 3 + 8;
  int filled = 0;
  for (int x = 126; x < 267; ++x) {
    const Rgb p = Split(Client.At(x, y));
    filled += p.G > p.R + 50;
  }
  return filled;
}

// The clock panel's text area.
template <typename Image>
std::vector<std::uint32_t> ClockPixels(const Image& Client) {
  std::vector<std::uint32_t> pixels;
  for (int y = Client.Height - kBarHeight; y < Client.Height; ++y)
    for (int x = 289; x < 369; ++x) pixels.push_back(Client.At(x, y));
  return pixels;
}

// ---- at other scales ----

// The parts of the designed client area that are text, or that move on
// by themselves (the progress bar), in logical pixels: the first panel's
// text, the progress bar's panel and the clock's text. Everything else is
// images and fills.
inline bool TextOrMoving(int X, int Y) {
  const int top = kClientHeight - kBarHeight;
  if (Y <= top || Y >= kClientHeight - 1) return false;
  return (X >= 19 && X < 78) || (X >= 121 && X < 269) || (X >= 292 && X < 410);
}

// Big is Small (both at the designed size) at a whole scale `Factor`, every
// pixel of Small a Factor x Factor block, but for text and the progress bar.
template <typename BigImage, typename SmallImage>
::testing::AssertionResult ScaledByNearest(const BigImage& Big, const SmallImage& Small,
                                           int Factor) {
  if (Small.Width != kClientWidth || Small.Height != kClientHeight)
    return ::testing::AssertionFailure()
           << "the 1x image is " << Small.Width << " x " << Small.Height;
  if (Big.Width != Small.Width * Factor || Big.Height != Small.Height * Factor)
    return ::testing::AssertionFailure()
           << "the scaled image is " << Big.Width << " x " << Big.Height;
  int wrong = 0;
  ::testing::AssertionResult first = ::testing::AssertionSuccess();
  for (int y = 0; y < Small.Height; ++y)
    for (int x = 0; x < Small.Width; ++x) {
      if (TextOrMoving(x, y)) continue;
      for (int j = 0; j < Factor; ++j)
        for (int i = 0; i < Factor; ++i)
          if (Big.At(x * Factor + i, y * Factor + j) != Small.At(x, y) && wrong++ == 0)
            first = ::testing::AssertionFailure()
                    << "device pixel (" << x * Factor + i << ", " << y * Factor + j << ") is "
                    << std::hex << Big.At(x * Factor + i, y * Factor + j) << ", logical pixel ("
                    << std::dec << x << ", " << y << ") " << std::hex << Small.At(x, y);
    }
  if (wrong) return first << std::dec << "; " << wrong << " device pixels differ in all";
  return ::testing::AssertionSuccess();
}

// Rows of the clock's text (dark ink, in logical columns 292 to 410) in an
// image of the designed client area at a whole scale: the text's height in
// device pixels. Blocks counts the Factor x Factor blocks there that are
// not of one colour, which text drawn at the device size has and text
// enlarged from 1x does not.
template <typename Image>
int ClockInkRows(const Image& Client, int Factor, int* Blocks = nullptr) {
  const int top = (kClientHeight - kBarHeight + 1) * Factor, bottom = (kClientHeight - 1) * Factor;
  int rows = 0, blocks = 0;
  for (int y = top; y < bottom; ++y) {
    bool ink = false;
    for (int x = 292 * Factor; x < 410 * Factor; ++x) ink |= Split(Client.At(x, y)).R < 100;
    rows += ink;
  }
  for (int y = top; y + Factor <= bottom; y += Factor)
    for (int x = 292 * Factor; x + Factor <= 410 * Factor; x += Factor) {
      bool mixed = false;
      for (int j = 0; j < Factor; ++j)
        for (int i = 0; i < Factor; ++i) mixed |= Client.At(x + i, y + j) != Client.At(x, y);
      blocks += mixed;
    }
  if (Blocks) *Blocks = blocks;
  return rows;
}

// Big's clock text is drawn at the device size of a whole scale Factor:
// Factor times as tall as Small's (a pixel either way), and not Small's
// pixels enlarged.
template <typename BigImage, typename SmallImage>
void ExpectTextAtDeviceSize(const BigImage& Big, const SmallImage& Small, int Factor) {
  int blocks = 0;
  const int small = ClockInkRows(Small, 1), big = ClockInkRows(Big, Factor, &blocks);
  EXPECT_GT(small, 5) << "no clock text at 1x";
  EXPECT_NEAR(big, small * Factor, Factor)
      << "the clock's text is " << big << " device rows tall at " << Factor << "x, " << small
      << " at 1x";
  EXPECT_GT(blocks, 0) << "the text is 1x text enlarged";
}

}  // namespace demopixels

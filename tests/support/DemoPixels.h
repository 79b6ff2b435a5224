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

}  // namespace demopixels

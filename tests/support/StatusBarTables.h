// The designed pixels of the status bar's three images, written out once for
// every test that builds, stores or paints them. Plain values: nothing here
// uses the project's encoders or bitmaps, so a test may build files by hand
// from them.
#pragma once

#include <cstdint>

namespace sbtables {

// Straight (for the main image) or premultiplied (separator, grip) colour.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline constexpr int kMainWidth = 1, kMainHeight = 22;            // 24 bits
inline constexpr int kSeparatorWidth = 2, kSeparatorHeight = 20;  // 32 bits
inline constexpr int kGripSize = 20;                              // 32 bits

// The main image's colour of `Row` (opaque).
Rgba8 MainPixel(int Row);
// The separator's dark left (X = 0) or light right (X = 1) column.
Rgba8 SeparatorPixel(int X, int Row);
// Six 2 x 2 dots in the bottom-right triangle; transparent elsewhere.
Rgba8 GripPixel(int X, int Y);

// 0xAARRGGBB.
std::uint32_t ToArgb(Rgba8 Colour);

}  // namespace sbtables

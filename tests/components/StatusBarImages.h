// The demo's three status-bar images, built from their pixel tables, and a
// few helpers to read colours out of surfaces.
#pragma once

#include <cstdint>
#include <memory>

#include <brix/vcl/Bitmap.h>

namespace brixtest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// 1 x 22, 24 bits: the background, one colour per row.
std::unique_ptr<TBitmap> MainImage();
Rgb MainRow(int Row);
// 2 x 20, 32 bits premultiplied: dark left column, light right column.
std::unique_ptr<TBitmap> SeparatorImage();
Rgba SeparatorPixel(int X, int Y);
// 20 x 20, 32 bits premultiplied: six dots in the bottom-right triangle.
std::unique_ptr<TBitmap> GripImage();
Rgba GripPixel(int X, int Y);

// A bitmap of one colour (straight ARGB, 32 bits).
std::unique_ptr<TBitmap> SolidImage(int Width, int Height, std::uint32_t Argb);

Rgb ToRgb(std::uint32_t Argb);
// The blend the bar uses: src + dst * (255 - a) / 255, rounded, capped at 255.
Rgb BlendOver(Rgba Src, Rgb Dst);

}  // namespace brixtest

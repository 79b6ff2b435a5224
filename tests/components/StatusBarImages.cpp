/*
 * Builds the bitmaps the status bar tests load and the colours they expect back. Bitmaps and
 * expected pixels read the same table functions, so a table edit changes both together. BlendOver
 * then combines those colours into what a painted pixel should be.
 */
#include "StatusBarImages.h"

#include <algorithm>
#include <cmath>

#include "StatusBarTables.h"

namespace brixtest {

namespace {

std::unique_ptr<TBitmap> Image(int Width, int Height, TPixelFormat Format) {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(Format);
  image->SetSize(Width, Height);
  return image;
}

template <class PixelAt>
std::unique_ptr<TBitmap> ImageOf(int Width, int Height, TPixelFormat Format, PixelAt Pixel) {
  // Every pixel is written before the single Modified call, which follows the direct writes to the
  // pixel store.
  auto image = Image(Width, Height, Format);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) image->Pixels().SetPixel(x, y, sbtables::ToArgb(Pixel(x, y)));
  }
  image->Modified();
  return image;
}

Rgba FromTable(sbtables::Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

Rgb MainRow(int Row) {
  // Alpha is dropped here, as the main image is a 24-bit bitmap.
  const sbtables::Rgba8 c = sbtables::MainPixel(Row);
  return {c.r, c.g, c.b};
}

std::unique_ptr<TBitmap> MainImage() {
  return ImageOf(sbtables::kMainWidth, sbtables::kMainHeight, pf24bit,
                 [](int, int y) { return sbtables::MainPixel(y); });
}

Rgba SeparatorPixel(int X, int Y) { return FromTable(sbtables::SeparatorPixel(X, Y)); }

std::unique_ptr<TBitmap> SeparatorImage() {
  return ImageOf(sbtables::kSeparatorWidth, sbtables::kSeparatorHeight, pf32bit,
                 sbtables::SeparatorPixel);
}

Rgba GripPixel(int X, int Y) { return FromTable(sbtables::GripPixel(X, Y)); }

std::unique_ptr<TBitmap> GripImage() {
  return ImageOf(sbtables::kGripSize, sbtables::kGripSize, pf32bit, sbtables::GripPixel);
}

std::unique_ptr<TBitmap> SolidImage(int Width, int Height, std::uint32_t Argb) {
  auto image = Image(Width, Height, pf32bit);
  // The value is stored as given, without premultiplying, so a colour may exceed its alpha.
  image->Pixels().Fill(Argb);
  image->Modified();
  return image;
}

Rgb ToRgb(std::uint32_t Argb) {
  return {int((Argb >> 16) & 0xFF), int((Argb >> 8) & 0xFF), int(Argb & 0xFF)};
}

Rgb BlendOver(Rgba Src, Rgb Dst) {
  auto channel = [&](int s, int d) {
    // Separator red 30 with alpha 100 over 213 gives 30 + 213 * 155 / 255 = 159.47, so 159. Red
    // 200 with alpha 100 over 255 reaches 355 and is capped at 255.
    return std::min(255, int(std::lround(s + d * (255.0 - Src.a) / 255.0)));
  };
  return {channel(Src.r, Dst.r), channel(Src.g, Dst.g), channel(Src.b, Dst.b)};
}

}  // namespace brixtest

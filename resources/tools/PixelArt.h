// A small image kept as reviewable text: a legend that maps one character to
// a colour, then a grid of those characters.
//
//   # comment
//   image MainBitmap          name used by the template and the embedded source
//   format bmp24              bmp24 | bmp32 | ico32 | ico4
//   size 1 22                 width height
//   colour A 77 123 167 255   character red green blue [alpha, default 255]
//   pixels                    then one line of `width` characters per row, top row first
//   A
//   ...
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// bmp24: opaque BMP without alpha. bmp32: BMP whose colours are stored exactly
// as given (premultiplied by alpha for blending). ico32: icon with straight
// alpha. ico4: 16-colour icon; every colour is opaque and from the standard
// palette, or fully transparent.
enum class ArtFormat { Bmp24, Bmp32, Ico32, Ico4 };

class PixelArt {
 public:
  // Throws std::runtime_error naming `origin` and the line for malformed text.
  static PixelArt Parse(std::string_view text, const std::string& origin);
  static PixelArt Load(const std::filesystem::path& file);

  const std::string& Name() const { return FName; }
  ArtFormat Format() const { return FFormat; }
  bool IsIcon() const { return FFormat == ArtFormat::Ico32 || FFormat == ArtFormat::Ico4; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  Rgba At(int x, int y) const {
    return FPixels[std::size_t(y) * std::size_t(FWidth) + std::size_t(x)];
  }

 private:
  class Parser;

  std::string FName;
  ArtFormat FFormat = ArtFormat::Bmp24;
  int FWidth = 0;
  int FHeight = 0;
  std::vector<Rgba> FPixels;
};

// How a true colour visual lays out a pixel in an image (where each channel
// sits, how many bytes a pixel takes, which byte comes first), and the
// conversion of back-buffer rows (0xAARRGGBB words) into that layout.
#pragma once

#include <array>
#include <cstdint>

namespace win {

class PixelLayout {
 public:
  // The channel masks as the visual reports them, the image's bits per pixel
  // (8, 16, 24 or 32) and its byte order. Throws EOSError for a layout that
  // cannot be written: masks that are empty, overlap, have gaps or do not
  // fit in the pixel.
  PixelLayout(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
              int bitsPerPixel, bool mostSignificantFirst);

  // Rows can be copied as they are (32-bit x8r8g8b8 in this machine's order).
  bool Identity() const { return FIdentity; }
  int BytesPerPixel() const { return FBytes; }
  // The pixel value of an ARGB pixel (alpha is dropped).
  std::uint32_t Encode(std::uint32_t argb) const {
    return FRed[(argb >> 16) & 0xFF] | FGreen[(argb >> 8) & 0xFF] | FBlue[argb & 0xFF];
  }
  // Writes `count` pixels from `source` to `target` in the image's layout.
  void ConvertRow(const std::uint32_t* source, int count, char* target) const;

 private:
  std::array<std::uint32_t, 256> FRed{}, FGreen{}, FBlue{};
  int FBytes;
  bool FMsbFirst;
  bool FIdentity;
};

}  // namespace win

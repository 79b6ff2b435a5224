/// @file
/// Windows BMP files: decoding into surfaces and encoding back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <brix/graphics/Surface.h>

namespace gfx {

/// Images larger than this (per side, or in all) are refused as malformed or
/// hostile.
///@{
inline constexpr int kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = 64 * 1024 * 1024;
///@}

/// What a decoded file stored beside its pixels, enough to write a 24-bit or
/// 32-bit uncompressed bottom-up file back byte for byte.
struct BmpFormat {
  std::uint32_t headerSize = 40;  ///< 12 core, 40 info, 108 V4, 124 V5
  int bitCount = 32;              ///< 1, 4, 8, 16, 24 or 32
  std::uint32_t compression = 0;  ///< 0 BI_RGB, 1 BI_RLE8, 2 BI_RLE4, 3 BI_BITFIELDS
  bool topDown = false;           ///< rows stored top row first
  std::uint32_t fileSize = 0;     ///< as stored in the file header
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
  std::uint32_t pixelOffset = 0;  ///< as stored in the file header
};

/// A decoded BMP file: its pixels and what the file said about them.
struct BmpImage {
  /// 0xAARRGGBB. 32-bit pixels keep their stored alpha byte (BI_BITFIELDS
  /// without an alpha mask gives 255); every other depth gives alpha 255.
  Surface pixels;
  BmpFormat format;  ///< the header fields the file was read with
};

/// Decodes a whole BMP file (the depths, compressions and headers BmpFormat
/// lists; run-length encoded ones bottom-up only, every run, delta and
/// palette index checked, skipped pixels given palette index 0). Throws EInvalidGraphic ("BMP: ...") for anything malformed, truncated,
/// unsupported or larger than the limits above. Reads nothing out of bounds.
BmpImage DecodeBmp(std::span<const std::uint8_t> file);

/// A bottom-up BITMAPINFOHEADER file of the image, 32 bits per pixel with the
/// alpha bytes as they are, or 24 bits dropping alpha. Both encoders throw
/// EInvalidGraphicOperation for an empty image.
std::vector<std::uint8_t> EncodeBmp(const Surface& pixels, bool as24Bit = false);
/// Writes a decoded image back: 24-bit and 32-bit uncompressed images keep the
/// header fields they were read with; other depths and run-length encoded
/// images are written as 32-bit uncompressed.
/// Throws EInvalidGraphicOperation for an empty image.
std::vector<std::uint8_t> EncodeBmp(const BmpImage& image);

}  // namespace gfx

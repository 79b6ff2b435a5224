/// @file
/// The device-independent bitmap inside BMP files and ICO entries: its header,
/// colour table and pixel rows.
#pragma once

#include <array>
#include <cstdint>

#include <brix/graphics/ByteReader.h>
#include <brix/graphics/Surface.h>

namespace gfx {

inline constexpr std::uint32_t BI_RGB = 0;        ///< uncompressed
inline constexpr std::uint32_t BI_RLE8 = 1;       ///< run-length encoded, 8 bits per pixel
inline constexpr std::uint32_t BI_RLE4 = 2;       ///< run-length encoded, 4 bits per pixel
inline constexpr std::uint32_t BI_BITFIELDS = 3;  ///< uncompressed, channels given by masks

/// One colour channel of a BI_BITFIELDS pixel.
struct DibChannel {
  std::uint32_t mask = 0;  ///< the channel's bits in the pixel
  int shift = 0;           ///< the position of the mask's lowest bit
  int bits = 0;            ///< the number of bits in the mask
  /// The channel's value in a pixel, scaled to 0..255.
  std::uint8_t Extract(std::uint32_t pixel) const;
};

/// A checked DIB header with its masks and colour table.
struct DibInfo {
  std::uint32_t headerSize = 0;
  int width = 0;
  int height = 0;  ///< rows of the image itself (an icon's doubled height halved)
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t sizeImage = 0;
  std::int32_t xPelsPerMeter = 0;
  std::int32_t yPelsPerMeter = 0;
  std::uint32_t clrUsed = 0;
  std::uint32_t clrImportant = 0;
  std::array<DibChannel, 4> channels{};      ///< r, g, b, a; a.mask 0: no alpha
  std::array<std::uint32_t, 256> palette{};  ///< 0xFFRRGGBB, unused entries black
  std::uint32_t paletteCount = 0;            ///< entries the file stores
  std::uint64_t tableEnd = 0;  ///< offset just past the header, masks and colour table
};

/// Reads and checks the header at `offset`. With `icon`, the stored height is
/// the image and its mask together and is halved.
DibInfo ReadDibHeader(const ByteReader& in, std::uint64_t offset, bool icon);

/// Bytes per stored row (rows are padded to 4 bytes).
std::uint64_t DibStride(int width, int bitCount);

/// Decodes the pixel rows that start at `offset` into a width x height surface.
/// Run-length encoded pixels (BI_RLE8, BI_RLE4) run from `offset` to the end
/// of the data, or for sizeImage bytes when the header gives it.
Surface ReadDibPixels(const ByteReader& in, std::uint64_t offset, const DibInfo& info);

}  // namespace gfx

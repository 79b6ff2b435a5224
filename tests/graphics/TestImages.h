// Builders of small image files byte by byte, independent of the encoders
// under test, and the status bar's three images from their pixel tables.
#pragma once

#include <cstdint>
#include <vector>

#include <brix/graphics/Surface.h>

namespace gfxtest {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& b, std::uint32_t v);
void PutU32(Bytes& b, std::uint32_t v);
void SetU32(Bytes& b, std::size_t at, std::uint32_t v);

struct DibSpec {
  int width = 1;
  int height = 1;  // negative: rows stored top-down
  int bitCount = 24;
  std::uint32_t headerSize = 40;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  std::vector<std::uint32_t> masks;    // r, g, b (and a): written as bit fields
  // One entry per image row, top row first, unpadded.
  std::vector<Bytes> rows;
};

// The header, masks, colour table and padded rows (height as given).
Bytes MakeDib(const DibSpec& desc);
// A BMP file around the DIB.
Bytes MakeBmp(const DibSpec& desc);

// A run-length encoded BMP file (compression 1 for 8 bits, 2 for 4 bits)
// with the palette (0x00RRGGBB) and the encoded bytes as given; the header's
// image size is sizeImage (0: the encoded bytes' length).
Bytes MakeRleBmp(int width, int height, int bitCount, const std::vector<std::uint32_t>& palette,
                 const Bytes& encoded, std::uint32_t sizeImage = 0);

// The status bar's images, as the project stores them.
Bytes MainBitmapFile();       // 1 x 22, 24 bits
Bytes SeparatorBitmapFile();  // 2 x 20, 32 bits, premultiplied
Bytes GripBitmapFile();       // 20 x 20, 32 bits, premultiplied

// Expected pixels (0xAARRGGBB) of the same images.
std::uint32_t MainPixel(int row);
std::uint32_t SeparatorPixel(int x, int row);
std::uint32_t GripPixel(int x, int y);

// An ICO file holding the given entries (each a DIB with doubled height plus
// mask, or a PNG file), with their directory sizes and depths.
struct IcoPart {
  int width;
  int height;
  int bitCount;
  Bytes data;
};
Bytes MakeIco(const std::vector<IcoPart>& parts);

// Bytes of a surface row as 32-bit BGRA or 24-bit BGR.
Bytes RowBytes(const std::vector<std::uint32_t>& argb, int bitCount);

// A PNG file as the graphics half under test can make one: a whole 3 x 3
// image where it writes PNG (pixman/PngFile.cpp), else only the signature
// and the start of a header (portable/PngFile.cpp), which that half refuses
// all the same.
Bytes SmallPngFile();

}  // namespace gfxtest

// Small BMP and ICO files built byte by byte, independent of the codecs under
// test, and the payload layouts that stored definitions use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphics_test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A BITMAPINFOHEADER (40 bytes) for a bottom-up image.
inline void PutInfoHeader(Bytes& b, int width, int storedHeight, int bitCount,
                          std::uint32_t sizeImage) {
  Put32(b, 40);
  Put32(b, std::uint32_t(width));
  Put32(b, std::uint32_t(storedHeight));
  Put16(b, 1);
  Put16(b, unsigned(bitCount));
  Put32(b, 0);  // BI_RGB
  Put32(b, sizeImage);
  Put32(b, 2835);  // 72 dpi: a non-zero field the round trip must keep
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
}

// Pixel rows bottom-up, padded to 4 bytes; pixels are 0xAARRGGBB, top row first.
inline Bytes PixelRows(const std::vector<std::uint32_t>& argb, int width, int height,
                       int bitCount) {
  Bytes rows;
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = rows.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = argb[std::size_t(y * width + x)];
      rows.push_back(std::uint8_t(p));
      rows.push_back(std::uint8_t(p >> 8));
      rows.push_back(std::uint8_t(p >> 16));
      if (bitCount == 32) rows.push_back(std::uint8_t(p >> 24));
    }
    while ((rows.size() - start) % 4) rows.push_back(0);
  }
  return rows;
}

// An uncompressed bottom-up BMP file of 24 or 32 bits per pixel.
inline Bytes MakeBmp(int width, int height, int bitCount, const std::vector<std::uint32_t>& argb) {
  const Bytes rows = PixelRows(argb, width, height, bitCount);
  Bytes b = {'B', 'M'};
  Put32(b, std::uint32_t(54 + rows.size()));
  Put32(b, 0);
  Put32(b, 54);
  PutInfoHeader(b, width, height, bitCount, std::uint32_t(rows.size()));
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// A one-image ICO file: 32-bit straight-alpha pixels and an AND mask that is
// set exactly where alpha is 0.
inline Bytes MakeIco(int width, int height, const std::vector<std::uint32_t>& argb) {
  const Bytes rows = PixelRows(argb, width, height, 32);
  Bytes mask;
  const int maskStride = ((width + 31) / 32) * 4;
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(std::size_t(maskStride), 0);
    for (int x = 0; x < width; ++x)
      if ((argb[std::size_t(y * width + x)] >> 24) == 0)
        row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    mask.insert(mask.end(), row.begin(), row.end());
  }
  const std::uint32_t imageSize = std::uint32_t(40 + rows.size() + mask.size());
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, 1);
  b.push_back(std::uint8_t(width));
  b.push_back(std::uint8_t(height));
  b.push_back(0);
  b.push_back(0);
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, imageSize);
  Put32(b, 22);
  PutInfoHeader(b, width, height * 2, 32, std::uint32_t(rows.size() + mask.size()));
  b.insert(b.end(), rows.begin(), rows.end());
  b.insert(b.end(), mask.begin(), mask.end());
  return b;
}

// A bitmap's Data payload: 32-bit little-endian byte count, then the file.
inline Bytes BitmapPayload(const Bytes& file) {
  Bytes b;
  Put32(b, std::uint32_t(file.size()));
  b.insert(b.end(), file.begin(), file.end());
  return b;
}

// A picture's Data payload: name length, class name, then the graphic's data.
inline Bytes PicturePayload(const std::string& className, const Bytes& data) {
  Bytes b;
  b.reserve(1 + className.size() + data.size());
  b.push_back(std::uint8_t(className.size()));
  for (char c : className) b.push_back(std::uint8_t(c));
  for (std::uint8_t d : data) b.push_back(d);
  return b;
}

// 3 x 2 icon: opaque red, fully transparent, half-transparent blue / opaque
// green, opaque white, alpha 64 black.
inline const std::vector<std::uint32_t>& SmallIconPixels() {
  static const std::vector<std::uint32_t> pixels = {0xFFFF0000, 0x00000000, 0x800000FF,
                                                    0xFF00FF00, 0xFFFFFFFF, 0x40000000};
  return pixels;
}

}  // namespace graphics_test

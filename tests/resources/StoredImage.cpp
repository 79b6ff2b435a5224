/*
 * Turns the hex blocks of the definition text into bytes, and BMP or ICO bytes into pixels,
 * palette indices and mask bits. ReadBmp and ReadIco check their own file headers, then hand over
 * to ReadDib, which reads the part both formats share and calls ReadPixel for each pixel. A wrong
 * header field is recorded as a test failure and decoding goes on; reading past the end through
 * at() throws.
 */
#include "StoredImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string DefinitionText() {
  std::ifstream in(BRIX_GENERATED_DFM, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search runs occurrence + 1 times, so 0 means the first block. A missing block fails the
// current test and returns no bytes.
Bytes HexBlock(const std::string& text, const std::string& property, int occurrence) {
  std::size_t at = 0;
  for (int i = 0; i <= occurrence; ++i) {
    at = text.find(property + " = {", at);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no " << property << " #" << occurrence;
      return {};
    }
    // Stepping past the name lets the next search find a later block, while this block's brace
    // still lies ahead.
    at += property.size();
  }
  std::size_t open = text.find('{', at), close = text.find('}', open);
  std::string digits;
  for (char c : text.substr(open + 1, close - open - 1))
    if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
  Bytes out;
  // Two digits make one byte, so "1F" becomes 31. An odd last digit is left out here and reported
  // below.
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    out.push_back(std::uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
  EXPECT_EQ(digits.size() % 2, 0u) << property;
  return out;
}

// Little-endian: the bytes 28 00 00 00 in hex read as 40.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | b.at(at + 3) << 24);
}

std::uint16_t U16(const Bytes& b, std::size_t at) {
  return std::uint16_t(b.at(at) | b.at(at + 1) << 8);
}

namespace {

// Rows are padded to whole 32-bit words: 35 pixels at 24 bits need 105 bytes and take 108, and at
// 1 bit take 8.
std::size_t Stride(int width, int bits) { return std::size_t((width * bits + 31) / 32 * 4); }

// Colours are stored blue first. Only the 4-bit path sets *index, so the caller's -1 marks a pixel
// without a palette entry.
Pixel ReadPixel(const Bytes& b, std::size_t row, int x, const StoredImage& img, int* index) {
  if (img.bits == 24) {
    std::size_t p = row + std::size_t(x) * 3;
    return {b.at(p + 2), b.at(p + 1), b.at(p), 255};
  }
  if (img.bits == 32) {
    std::size_t p = row + std::size_t(x) * 4;
    return {b.at(p + 2), b.at(p + 1), b.at(p), b.at(p + 3)};
  }
  // Two pixels share a byte, the left one in the high half. The palette is filled only for 4-bit
  // images, so another depth ends in an exception.
  std::uint8_t packed = b.at(row + std::size_t(x) / 2);
  *index = x % 2 == 0 ? packed >> 4 : packed & 0xF;
  return img.palette.at(std::size_t(*index));
}

// Reads BITMAPINFOHEADER at `at`, then palette, colour rows and (for icons) mask rows.
// `bitsAt` is where a BMP's file header says the rows start; 0 for an icon.
StoredImage ReadDib(const Bytes& b, std::size_t at, std::size_t bitsAt, bool icon) {
  StoredImage img;
  EXPECT_EQ(U32(b, at), 40u) << "info header size";
  img.width = int(U32(b, at + 4));
  int dibHeight = int(U32(b, at + 8));
  // An icon's header height counts colour and mask rows together: 32 means a 16-row image.
  img.height = icon ? dibHeight / 2 : dibHeight;
  EXPECT_EQ(U16(b, at + 12), 1) << "planes";
  img.bits = U16(b, at + 14);
  EXPECT_EQ(U32(b, at + 16), 0u) << "compression";
  std::size_t colours = img.bits == 4 ? 16 : 0;
  EXPECT_EQ(U32(b, at + 32), colours) << "colours used";
  for (std::size_t i = 0; i < colours; ++i) {
    std::size_t p = at + 40 + i * 4;
    img.palette.push_back({b.at(p + 2), b.at(p + 1), b.at(p), 255});
  }
  std::size_t headerEnd = at + 40 + colours * 4;
  if (bitsAt == 0) bitsAt = headerEnd;
  EXPECT_EQ(bitsAt, headerEnd) << "pixel data offset";
  std::size_t stride = Stride(img.width, img.bits), maskStride = Stride(img.width, 1);
  // The mask rows directly follow the colour rows, and the file must end right after them.
  std::size_t maskAt = bitsAt + stride * std::size_t(img.height);
  std::size_t rows = std::size_t(img.height);
  EXPECT_EQ(U32(b, at + 20), (icon ? stride + maskStride : stride) * rows) << "image size";
  EXPECT_EQ(b.size(), icon ? maskAt + maskStride * rows : maskAt) << "file size";
  for (int y = 0; y < img.height; ++y) {
    // For y = 0 this is the last stored row, which makes the result top row first.
    std::size_t row = bitsAt + stride * std::size_t(img.height - 1 - y);  // rows run bottom-up
    std::size_t maskRow = maskAt + maskStride * std::size_t(img.height - 1 - y);
    for (int x = 0; x < img.width; ++x) {
      int index = -1;
      img.pixels.push_back(ReadPixel(b, row, x, img, &index));
      if (index >= 0) img.indices.push_back(index);
      // The leftmost pixel is the highest bit: x = 10 tests 0x20 in the row's second byte.
      if (icon) img.mask.push_back((b.at(maskRow + std::size_t(x) / 8) & (0x80 >> (x % 8))) != 0);
    }
  }
  return img;
}

}  // namespace

StoredImage ReadBmp(const Bytes& file) {
  // 54 bytes are the 14-byte file header and the 40-byte info header.
  if (file.size() < 54) {
    ADD_FAILURE() << "BMP of " << file.size() << " bytes";
    return {};
  }
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(U32(file, 2), file.size()) << "file size field";
  EXPECT_EQ(U32(file, 6), 0u) << "reserved";
  return ReadDib(file, 14, U32(file, 10), false);
}

StoredImage ReadIco(const Bytes& file) {
  // 62 bytes are the 6-byte directory header, one 16-byte entry and the 40-byte info header; the
  // image therefore starts at 22.
  if (file.size() < 62) {
    ADD_FAILURE() << "ICO of " << file.size() << " bytes";
    return {};
  }
  EXPECT_EQ(U16(file, 0), 0) << "reserved";
  EXPECT_EQ(U16(file, 2), 1) << "type icon";
  EXPECT_EQ(U16(file, 4), 1) << "image count";
  EXPECT_EQ(U16(file, 6 + 4), 1) << "entry planes";
  EXPECT_EQ(U32(file, 6 + 8), file.size() - 22) << "entry byte count";
  EXPECT_EQ(U32(file, 6 + 12), 22u) << "entry offset";
  StoredImage img = ReadDib(file, 22, 0, true);
  // The entry keeps each dimension in one byte, so 256 is stored as 0.
  EXPECT_EQ(file[6], img.width & 0xFF) << "entry width";
  EXPECT_EQ(file[7], img.height & 0xFF) << "entry height";
  EXPECT_EQ(file[8], img.bits == 4 ? 16 : 0) << "entry colour count";
  EXPECT_EQ(U16(file, 6 + 6), img.bits) << "entry bit count";
  return img;
}

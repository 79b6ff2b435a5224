/*
 * Reads and writes BMP files around the shared DIB code. Decoding checks the signature, lets
 * ReadDibHeader and ReadDibPixels do the parsing, and copies the header fields into a BmpFormat.
 * Encoding writes the headers, zeros up to the pixel offset, then the rows bottom-up. A decoded
 * image reuses its stored fields only if KeepsHeader accepts them; otherwise it gets the fields of
 * FreshFormat.
 */
#include <brix/graphics/BmpCodec.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Dib.h>
#include <brix/graphics/PngCodec.h>

namespace gfx {
namespace {

constexpr std::uint32_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;

class ByteWriter {
 public:
  // Appends to the caller's vector, which must outlive the writer; the order of the calls is the
  // layout of the file.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : FOut(out) {}
  void U8(std::uint8_t v) { FOut.push_back(v); }
  void U16(std::uint16_t v) {
    U8(std::uint8_t(v));
    U8(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(std::uint16_t(v));
    U16(std::uint16_t(v >> 16));
  }

 private:
  std::vector<std::uint8_t>& FOut;
};

BmpFormat FormatOf(const DibInfo& info, std::uint32_t fileSize, std::uint32_t pixelOffset) {
  BmpFormat f;
  f.headerSize = info.headerSize;
  f.bitCount = info.bitCount;
  f.compression = info.compression;
  f.topDown = info.topDown;
  f.fileSize = fileSize;
  f.sizeImage = info.sizeImage;
  f.xPelsPerMeter = info.xPelsPerMeter;
  f.yPelsPerMeter = info.yPelsPerMeter;
  f.clrUsed = info.clrUsed;
  f.clrImportant = info.clrImportant;
  f.pixelOffset = pixelOffset;
  return f;
}

// The format a fresh file of this surface gets.
BmpFormat FreshFormat(const Surface& pixels, bool as24Bit) {
  BmpFormat f;
  f.bitCount = as24Bit ? 24 : 32;
  // Three 24-bit pixels take 9 bytes, padded to a stride of 12; two such rows make sizeImage 24
  // and fileSize 54 + 24 = 78.
  f.sizeImage = std::uint32_t(DibStride(pixels.Width(), f.bitCount) * pixels.Height());
  f.pixelOffset = kFileHeader + kInfoHeader;
  f.fileSize = f.pixelOffset + f.sizeImage;
  return f;
}

// Writes exactly 54 bytes, the sum of both header sizes. The positive height marks the rows as
// bottom-up, matching WriteRows.
void WriteHeaders(ByteWriter& w, const Surface& pixels, const BmpFormat& f) {
  w.U8('B');
  w.U8('M');
  w.U32(f.fileSize);
  w.U32(0);
  w.U32(f.pixelOffset);
  w.U32(kInfoHeader);
  w.U32(std::uint32_t(pixels.Width()));
  w.U32(std::uint32_t(pixels.Height()));
  w.U16(1);
  w.U16(std::uint16_t(f.bitCount));
  w.U32(0);  // BI_RGB
  w.U32(f.sizeImage);
  w.U32(std::uint32_t(f.xPelsPerMeter));
  w.U32(std::uint32_t(f.yPelsPerMeter));
  w.U32(f.clrUsed);
  w.U32(f.clrImportant);
}

void WriteRows(std::vector<std::uint8_t>& out, const Surface& pixels, int bitCount) {
  const std::size_t stride = DibStride(pixels.Width(), bitCount);
  for (int y = pixels.Height() - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    const std::uint32_t* row = pixels.Row(y);
    for (int x = 0; x < pixels.Width(); ++x) {
      const std::uint32_t p = row[x];
      out.push_back(std::uint8_t(p));
      out.push_back(std::uint8_t(p >> 8));
      out.push_back(std::uint8_t(p >> 16));
      if (bitCount == 32) out.push_back(std::uint8_t(p >> 24));
    }
    // Pads the row with zeros to a multiple of four bytes. The length is counted from start
    // because out already holds the headers and earlier rows.
    out.resize(start + stride, 0);
  }
}

std::vector<std::uint8_t> Write(const Surface& pixels, const BmpFormat& f) {
  std::vector<std::uint8_t> out;
  out.reserve(f.pixelOffset + DibStride(pixels.Width(), f.bitCount) * pixels.Height());
  ByteWriter w(out);
  WriteHeaders(w, pixels, f);
  // Fills any gap before the pixels. An offset below 54 would cut off header bytes; FreshFormat
  // uses 54 and KeepsHeader refuses less.
  out.resize(f.pixelOffset, 0);
  WriteRows(out, pixels, f.bitCount);
  return out;
}

bool KeepsHeader(const Surface& pixels, const BmpFormat& f) {
  // A stored sizeImage of 0 is accepted too, as uncompressed files may leave it unset.
  const std::uint64_t size = DibStride(pixels.Width(), f.bitCount) * pixels.Height();
  return (f.sizeImage == 0 || f.sizeImage == size) && f.headerSize == kInfoHeader &&
         f.compression == 0 && !f.topDown && (f.bitCount == 24 || f.bitCount == 32) &&
         f.pixelOffset >= kFileHeader + kInfoHeader;
}

}  // namespace

BmpImage DecodeBmp(std::span<const std::uint8_t> file) {
  const ByteReader in(file, "BMP");
  // Tested before the signature, so that a PNG file gets the more helpful message.
  if (IsPng(file)) in.Fail("not a BMP file (a PNG file: read it as a PNG image)");
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
    in.Fail("not a BMP file (no \"BM\" signature)");
  const std::uint32_t fileSize = in.U32(2, "file header");
  const std::uint32_t pixelOffset = in.U32(10, "file header");
  const DibInfo info = ReadDibHeader(in, kFileHeader, false);
  // tableEnd is the first byte after the headers, masks and palette, so pixels may start there or
  // later.
  if (pixelOffset < info.tableEnd)
    in.Fail("pixel data offset %u lies inside the headers", unsigned(pixelOffset));
  return {ReadDibPixels(in, pixelOffset, info), FormatOf(info, fileSize, pixelOffset)};
}

std::vector<std::uint8_t> EncodeBmp(const Surface& pixels, bool as24Bit) {
  if (pixels.Empty()) throw EInvalidGraphicOperation("BMP: cannot write an empty image");
  return Write(pixels, FreshFormat(pixels, as24Bit));
}

std::vector<std::uint8_t> EncodeBmp(const BmpImage& image) {
  if (image.pixels.Empty()) throw EInvalidGraphicOperation("BMP: cannot write an empty image");
  // An 8-bit image, for example, fails the test and is written with 32 bits and a fresh header.
  if (!KeepsHeader(image.pixels, image.format))
    return EncodeBmp(image.pixels, image.format.bitCount == 24);
  return Write(image.pixels, image.format);
}

}  // namespace gfx

/*
 * Builds BMP, DIB and ICO files in memory by appending little-endian fields to a byte vector. A
 * DibSpec goes through MakeDib, which lays out header, masks, colour table and padded rows, and
 * MakeBmp puts a file header in front. Run-length files are written separately so that their
 * stream and stated size can be wrong on purpose. The status bar images come from per-pixel
 * functions that also supply the expected colours, so file and expectation share one source.
 */
#include "TestImages.h"

#include "StatusBarTables.h"

namespace gfxtest {
namespace {

// Bytes in a stored row: the bits rounded up to whole 32-bit units. Three pixels of 24 bits are 72
// bits, which makes 3 units or 12 bytes. The product is taken in 64 bits so that a large width
// does not overflow.
std::uint64_t Stride(int width, int bitCount) {
  return (std::uint64_t(width) * bitCount + 31) / 32 * 4;
}

// Asks pixel(x, y) for colours with y counted from the top, as DibSpec wants its rows. The depth
// must be 24 or 32, because RowBytes writes three or four bytes per pixel.
template <class PixelAt>
Bytes FileOf(int width, int height, int bitCount, PixelAt pixel) {
  DibSpec desc;
  desc.width = width;
  desc.height = height;
  desc.bitCount = bitCount;
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back(pixel(x, y));
    desc.rows.push_back(RowBytes(row, bitCount));
  }
  return MakeBmp(desc);
}

}  // namespace

// Low byte first, and bits above the lowest 16 are dropped: 0x1234 becomes 0x34, 0x12.
void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Overwrites four bytes in place; at() throws if the field would reach past the end, so the vector
// never grows here.
void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}

Bytes MakeRleBmp(int width, int height, int bitCount, const std::vector<std::uint32_t>& palette,
                 const Bytes& encoded, std::uint32_t sizeImage) {
  // Where the encoded bytes start: with four colours, 14 + 40 + 16 = 70.
  const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(palette.size());
  Bytes b = {'B', 'M'};
  // The file size comes from the real data even when sizeImage claims something else.
  PutU32(b, offset + std::uint32_t(encoded.size()));
  PutU32(b, 0);
  PutU32(b, offset);
  PutU32(b, 40);
  PutU32(b, std::uint32_t(width));
  // A negative height keeps its two's complement bits, which is how a top-down image is marked.
  PutU32(b, std::uint32_t(height));
  PutU16(b, 1);
  PutU16(b, std::uint32_t(bitCount));
  PutU32(b, bitCount == 8 ? 1 : 2);
  PutU32(b, sizeImage ? sizeImage : std::uint32_t(encoded.size()));
  PutU32(b, 0);
  PutU32(b, 0);
  PutU32(b, std::uint32_t(palette.size()));
  PutU32(b, 0);
  // Written low byte first, 0x00RRGGBB comes out as blue, green, red, zero, the order of a BMP
  // colour table.
  for (std::uint32_t c : palette) PutU32(b, c);
  // The stream is neither padded nor completed, so a truncated one stays truncated.
  b.insert(b.end(), encoded.begin(), encoded.end());
  return b;
}

Bytes MakeDib(const DibSpec& s) {
  Bytes b;
  const int rows = s.height < 0 ? -s.height : s.height;
  PutU32(b, s.headerSize);
  // The 12-byte header has 16-bit sizes and no fields for compression, image size or colour count.
  if (s.headerSize == 12) {
    PutU16(b, std::uint32_t(s.width));
    PutU16(b, std::uint32_t(s.height));
    PutU16(b, 1);
    PutU16(b, std::uint32_t(s.bitCount));
  } else {
    PutU32(b, std::uint32_t(s.width));
    PutU32(b, std::uint32_t(s.height));
    PutU16(b, 1);
    PutU16(b, std::uint32_t(s.bitCount));
    PutU32(b, s.compression);
    PutU32(b, std::uint32_t(Stride(s.width, s.bitCount) * std::uint64_t(rows)));
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, std::uint32_t(s.palette.size()));
    PutU32(b, 0);
    for (std::uint32_t m : s.masks) PutU32(b, m);
    // Pads the longer headers with zeros up to their stated size. After a 40-byte header the masks
    // are extra bytes, so three masks give 52; in a longer header they count as part of it.
    b.resize(std::max<std::size_t>(b.size(),
                                   s.headerSize + (s.headerSize == 40 ? 4 * s.masks.size() : 0)),
             0);
  }
  for (std::uint32_t c : s.palette) {
    b.push_back(std::uint8_t(c));
    b.push_back(std::uint8_t(c >> 8));
    b.push_back(std::uint8_t(c >> 16));
    // Colour table entries are three bytes after the 12-byte header and four after the others.
    if (s.headerSize != 12) b.push_back(0);
  }
  const std::size_t stride = Stride(s.width, s.bitCount);
  for (int i = 0; i < int(s.rows.size()); ++i) {
    // Rows are given top first, so they are taken from the last one backwards unless a negative
    // height asks for top-down storage.
    const Bytes& row = s.rows[std::size_t(s.height < 0 ? i : int(s.rows.size()) - 1 - i)];
    const std::size_t start = b.size();
    b.insert(b.end(), row.begin(), row.end());
    // Fills the row with zeros up to the stride; a row longer than the stride would be cut to it.
    b.resize(start + stride, 0);
  }
  return b;
}

Bytes MakeBmp(const DibSpec& desc) {
  const Bytes dib = MakeDib(desc);
  const std::size_t pixels = Stride(desc.width, desc.bitCount) * desc.rows.size();
  Bytes b{'B', 'M'};
  PutU32(b, std::uint32_t(14 + dib.size()));
  PutU32(b, 0);
  // The pixel offset is found by counting back from the end, which spares adding up header, masks
  // and palette again. For a 1 x 22 image of 24 bits the DIB is 40 + 88 bytes, so the offset is
  // 142 - 88 = 54.
  PutU32(b, std::uint32_t(14 + dib.size() - pixels));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// Blue first, with alpha kept only at 32 bits. Padding is left to MakeDib.
Bytes RowBytes(const std::vector<std::uint32_t>& argb, int bitCount) {
  Bytes b;
  for (std::uint32_t p : argb) {
    b.push_back(std::uint8_t(p));
    b.push_back(std::uint8_t(p >> 8));
    b.push_back(std::uint8_t(p >> 16));
    if (bitCount == 32) b.push_back(std::uint8_t(p >> 24));
  }
  return b;
}

std::uint32_t MainPixel(int row) { return sbtables::ToArgb(sbtables::MainPixel(row)); }
std::uint32_t SeparatorPixel(int x, int row) {
  return sbtables::ToArgb(sbtables::SeparatorPixel(x, row));
}
std::uint32_t GripPixel(int x, int y) { return sbtables::ToArgb(sbtables::GripPixel(x, y)); }

Bytes MainBitmapFile() {
  return FileOf(1, 22, 24, [](int, int y) { return MainPixel(y); });
}
Bytes SeparatorBitmapFile() { return FileOf(2, 20, 32, SeparatorPixel); }
Bytes GripBitmapFile() { return FileOf(20, 20, 32, GripPixel); }

Bytes MakeIco(const std::vector<IcoPart>& parts) {
  Bytes b;
  PutU16(b, 0);
  PutU16(b, 1);
  PutU16(b, std::uint32_t(parts.size()));
  // The first image follows the 6-byte header and 16 bytes per entry: at 38 for two parts.
  std::uint32_t offset = std::uint32_t(6 + 16 * parts.size());
  for (const IcoPart& p : parts) {
    // The size fields are one byte wide, so 256 is stored as 0.
    b.push_back(std::uint8_t(p.width == 256 ? 0 : p.width));
    b.push_back(std::uint8_t(p.height == 256 ? 0 : p.height));
    // The colour count is 16 for 4 bits and 0 for depths above that.
    b.push_back(std::uint8_t(p.bitCount <= 4 ? 1 << p.bitCount : 0));
    b.push_back(0);
    PutU16(b, 1);
    PutU16(b, std::uint32_t(p.bitCount));
    PutU32(b, std::uint32_t(p.data.size()));
    PutU32(b, offset);
    offset += std::uint32_t(p.data.size());
  }
  // The data must follow in the order of the entries, since the offsets were added up in that
  // order.
  for (const IcoPart& p : parts) b.insert(b.end(), p.data.begin(), p.data.end());
  return b;
}

}  // namespace gfxtest

#include "TestImages.h"

namespace gfxtest {
namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr Rgba kMain[22] = {
    {77, 123, 167, 255},  {237, 245, 250, 255}, {213, 226, 238, 255}, {213, 226, 238, 255},
    {209, 226, 239, 255}, {203, 224, 239, 255}, {197, 222, 240, 255}, {190, 221, 240, 255},
    {183, 219, 241, 255}, {182, 223, 244, 255}, {128, 181, 233, 255}, {131, 183, 234, 255},
    {136, 186, 234, 255}, {140, 190, 236, 255}, {143, 193, 238, 255}, {146, 197, 239, 255},
    {149, 200, 241, 255}, {153, 204, 243, 255}, {158, 208, 245, 255}, {163, 212, 247, 255},
    {169, 216, 250, 255}, {175, 220, 251, 255}};

constexpr Rgba kSeparator[20][2] = {
    {{30, 48, 65, 100}, {93, 96, 99, 99}},       {{35, 56, 77, 116}, {108, 111, 115, 115}},
    {{40, 65, 88, 133}, {127, 131, 135, 134}},   {{46, 73, 100, 151}, {142, 147, 152, 151}},
    {{52, 82, 112, 170}, {160, 166, 171, 170}},  {{57, 91, 124, 188}, {176, 182, 188, 187}},
    {{62, 98, 134, 203}, {192, 199, 205, 204}},  {{67, 107, 145, 220}, {206, 213, 220, 219}},
    {{71, 113, 153, 233}, {220, 228, 235, 234}}, {{74, 119, 161, 246}, {231, 238, 246, 246}},
    {{77, 123, 167, 255}, {239, 247, 255, 255}}, {{74, 119, 161, 246}, {230, 237, 245, 245}},
    {{71, 113, 154, 235}, {220, 228, 235, 234}}, {{66, 106, 144, 220}, {207, 214, 221, 220}},
    {{62, 99, 135, 204}, {193, 200, 206, 205}},  {{57, 91, 124, 187}, {177, 183, 189, 188}},
    {{52, 82, 112, 170}, {160, 166, 171, 169}},  {{46, 74, 100, 151}, {142, 146, 151, 150}},
    {{40, 65, 88, 133}, {126, 130, 134, 133}},   {{35, 56, 77, 116}, {110, 113, 117, 116}}};

constexpr int kGripDots[6][2] = {{16, 8}, {12, 12}, {16, 12}, {8, 16}, {12, 16}, {16, 16}};

std::uint32_t Argb(Rgba c) {
  return std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

std::uint64_t Stride(int width, int bitCount) {
  return (std::uint64_t(width) * bitCount + 31) / 32 * 4;
}

template <class PixelAt>
Bytes FileOf(int width, int height, int bitCount, PixelAt pixel) {
  DibSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitCount = bitCount;
  for (int y = 0; y < height; ++y) {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < width; ++x) row.push_back(pixel(x, y));
    spec.rows.push_back(RowBytes(row, bitCount));
  }
  return MakeBmp(spec);
}

}  // namespace

void PutU16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}

void PutU32(Bytes& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

void SetU32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}

Bytes MakeDib(const DibSpec& s) {
  Bytes b;
  const int rows = s.height < 0 ? -s.height : s.height;
  PutU32(b, s.headerSize);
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
    b.resize(std::max<std::size_t>(b.size(),
                                   s.headerSize + (s.headerSize == 40 ? 4 * s.masks.size() : 0)),
             0);
  }
  for (std::uint32_t c : s.palette) {
    b.push_back(std::uint8_t(c));
    b.push_back(std::uint8_t(c >> 8));
    b.push_back(std::uint8_t(c >> 16));
    if (s.headerSize != 12) b.push_back(0);
  }
  const std::size_t stride = Stride(s.width, s.bitCount);
  for (int i = 0; i < int(s.rows.size()); ++i) {
    const Bytes& row = s.rows[std::size_t(s.height < 0 ? i : int(s.rows.size()) - 1 - i)];
    const std::size_t start = b.size();
    b.insert(b.end(), row.begin(), row.end());
    b.resize(start + stride, 0);
  }
  return b;
}

Bytes MakeBmp(const DibSpec& spec) {
  const Bytes dib = MakeDib(spec);
  const std::size_t pixels = Stride(spec.width, spec.bitCount) * spec.rows.size();
  Bytes b{'B', 'M'};
  PutU32(b, std::uint32_t(14 + dib.size()));
  PutU32(b, 0);
  PutU32(b, std::uint32_t(14 + dib.size() - pixels));
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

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

std::uint32_t MainPixel(int row) { return Argb(kMain[row]); }
std::uint32_t SeparatorPixel(int x, int row) { return Argb(kSeparator[row][x]); }

std::uint32_t GripPixel(int x, int y) {
  for (const auto& d : kGripDots) {
    if (x == d[0] && y == d[1]) return Argb({48, 71, 103, 224});
    if (x >= d[0] && x <= d[0] + 1 && y >= d[1] && y <= d[1] + 1) return Argb({8, 12, 18, 43});
  }
  return 0;
}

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
  std::uint32_t offset = std::uint32_t(6 + 16 * parts.size());
  for (const IcoPart& p : parts) {
    b.push_back(std::uint8_t(p.width == 256 ? 0 : p.width));
    b.push_back(std::uint8_t(p.height == 256 ? 0 : p.height));
    b.push_back(std::uint8_t(p.bitCount <= 4 ? 1 << p.bitCount : 0));
    b.push_back(0);
    PutU16(b, 1);
    PutU16(b, std::uint32_t(p.bitCount));
    PutU32(b, std::uint32_t(p.data.size()));
    PutU32(b, offset);
    offset += std::uint32_t(p.data.size());
  }
  for (const IcoPart& p : parts) b.insert(b.end(), p.data.begin(), p.data.end());
  return b;
}

}  // namespace gfxtest

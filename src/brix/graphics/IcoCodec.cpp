/*
 * Picks one image from an icon file and decodes it to premultiplied pixels. DecodeIco reads and
 * checks the directory, scores its entries against the wanted size and depth, and decodes the
 * winner. PNG data goes to the PNG decoder; other data is read as a DIB, whose transparency comes
 * from its alpha channel or from the mask after its pixels.
 */
#include <brix/graphics/IcoCodec.h>

#include <cstdlib>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/ByteReader.h>
#include <brix/graphics/Dib.h>
#include <brix/graphics/PngCodec.h>
#include <brix/graphics/Seam.h>

namespace gfx {
namespace {

constexpr std::uint32_t kDirHeader = 6;
constexpr std::uint32_t kDirEntry = 16;

// Rounds up to the bits needed: 16 colours give 4, 17 give 5.
int DepthFromColours(int colours) {
  if (colours == 0) return 8;  // 256 or more colours
  int bits = 1;
  while ((1 << bits) < colours) ++bits;
  return bits;
}

IcoEntry ReadEntry(const ByteReader& in, std::uint64_t at) {
  IcoEntry e;
  const int w = in.U8(at, "directory");
  const int h = in.U8(at + 1, "directory");
  // A byte can't hold 256, so the directory writes that size as 0.
  e.width = w == 0 ? 256 : w;
  e.height = h == 0 ? 256 : h;
  e.bitCount = in.U16(at + 6, "directory");
  if (e.bitCount == 0) e.bitCount = DepthFromColours(in.U8(at + 2, "directory"));
  e.size = in.U32(at + 8, "directory");
  e.offset = in.U32(at + 12, "directory");
  return e;
}

// A 32-bit image whose alpha bytes are all 0 predates alpha channels: its
// mask alone says what is transparent.
bool HasAlpha(const Surface& s) {
  const std::uint32_t* p = s.Data();
  const std::size_t n = std::size_t(s.Width()) * s.Height();
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] >> 24) return true;
  return false;
}

void ApplyMask(const ByteReader& in, std::uint64_t at, Surface& pixels) {
  const std::uint64_t stride = DibStride(pixels.Width(), 1);
  const auto mask = in.Bytes(at, stride * pixels.Height(), "mask");
  for (int row = 0; row < pixels.Height(); ++row) {
    // Mask rows are bottom-up without exception, since ReadDibHeader rejects top-down icons.
    std::uint32_t* out = pixels.Row(pixels.Height() - 1 - row);
    const std::uint8_t* bits = mask.data() + stride * row;
    for (int x = 0; x < pixels.Width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
      const bool transparent = bits[x / 8] & (0x80 >> (x % 8));
      // Both results are valid premultiplied pixels: all zero, or the colour at full alpha.
      out[x] = transparent ? 0 : (out[x] | 0xFF000000u);
    }
  }
}

IconImage DecodeDibEntry(std::span<const std::uint8_t> data) {
  const ByteReader in(data, "ICO");
  const DibInfo info = ReadDibHeader(in, 0, true);
  IconImage icon{ReadDibPixels(in, info.tableEnd, info), info.bitCount};
  const std::uint64_t maskAt = info.tableEnd + DibStride(info.width, info.bitCount) * info.height;
  // With real alpha the mask isn't read at all, so its data may even be absent.
  if (info.bitCount == 32 && HasAlpha(icon.pixels))
    Premultiply(icon.pixels);
  else
    ApplyMask(in, maskAt, icon.pixels);
  return icon;
}

// Lower is better: size first, then depth.
std::int64_t Score(const IcoEntry& e, int size, int bitCount) {
  const int side = std::max(e.width, e.height);
  // Each pixel of difference costs 2, plus 1 if the image is too small, so the larger wins a tie:
  // for size 32, side 40 costs 16 and side 24 costs 17.
  const std::int64_t sizeCost = size == 0 ? 256 - side : std::abs(side - size) * 2 + (side < size);
  // For a wanted depth of 8, an 8-bit entry costs 24, a 4-bit one 28 and a 24-bit one 56.
  const int depthCost = bitCount == 0 || e.bitCount <= bitCount ? 32 - e.bitCount : 32 + e.bitCount;
  // The factor keeps depths up to 32, which cost at most 64, from outweighing a step in size.
  return sizeCost * 100 + depthCost;
}

}  // namespace

std::vector<IcoEntry> ReadIcoDirectory(std::span<const std::uint8_t> file) {
  const ByteReader in(file, "ICO");
  const int reserved = in.U16(0, "header");
  const int type = in.U16(2, "header");
  const int count = in.U16(4, "header");
  if (reserved != 0 || (type != 1 && type != 2)) in.Fail("not an icon file (bad header)");
  if (count == 0) in.Fail("the file holds no images");
  // Checks the whole directory before space is reserved for its entries.
  in.Need(kDirHeader, std::uint64_t(count) * kDirEntry, "directory");
  std::vector<IcoEntry> entries;
  entries.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const IcoEntry e = ReadEntry(in, kDirHeader + std::uint64_t(i) * kDirEntry);
    if (e.size == 0) in.Fail("image %d is empty", i);
    in.Need(e.offset, e.size, "image data");
    entries.push_back(e);
  }
  return entries;
}

// Ties keep the earlier entry. An empty list also gives 0, so callers must pass at least one
// entry, as ReadIcoDirectory ensures.
int ChooseIcoEntry(const std::vector<IcoEntry>& entries, int size, int bitCount) {
  int best = 0;
  for (int i = 1; i < int(entries.size()); ++i)
    if (Score(entries[std::size_t(i)], size, bitCount) <
        Score(entries[std::size_t(best)], size, bitCount))
      best = i;
  return best;
}

IconImage DecodeIcoEntry(std::span<const std::uint8_t> file, const IcoEntry& entry) {
  const ByteReader in(file, "ICO");
  const auto data = in.Bytes(entry.offset, entry.size, "image data");
  // The data itself decides the format; the directory's fields play no part.
  return IsPng(data) ? DecodeIconPng(data) : DecodeDibEntry(data);
}

IconImage DecodeIco(std::span<const std::uint8_t> file, int size, int bitCount) {
  const std::vector<IcoEntry> entries = ReadIcoDirectory(file);
  return DecodeIcoEntry(file, entries[std::size_t(ChooseIcoEntry(entries, size, bitCount))]);
}

}  // namespace gfx

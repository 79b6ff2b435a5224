/*
 * Parses a device-independent bitmap inside a block of bytes and decodes its pixels to 0xAARRGGBB.
 * ReadDibHeader comes first and fills a DibInfo with the size, format, channel masks and palette;
 * ReadDibPixels then relies on those checked values. Run-length data goes through RleDecoder,
 * everything else row by row through DecodeRow. Malformed input ends in ByteReader::Fail, which
 * throws, so a caller gets no partly decoded image.
 */
#include <brix/graphics/Dib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include <brix/graphics/BmpCodec.h>

namespace gfx {
namespace {

constexpr std::uint32_t kCoreHeader = 12;

bool KnownHeaderSize(std::uint32_t size) {
  return size == kCoreHeader || size == 40 || size == 52 || size == 56 || size == 108 ||
         size == 124;
}

const char* CompressionName(std::uint32_t c) {
  switch (c) {
    case 1:
      return "RLE8";
    case 2:
      return "RLE4";
    case 4:
      return "JPEG";
    case 5:
      return "PNG";
    case 6:
      return "alpha bitfields";
    default:
      return "unknown";
  }
}

// Finds where a mask starts and how many bits it spans: 0x03E0 has 5 trailing and 22 leading
// zeros, so shift is 5 and bits is 32 - 22 - 5 = 5. An empty mask returns early, and Extract gives
// 0 for it.
DibChannel MakeChannel(std::uint32_t mask) {
  DibChannel c;
  c.mask = mask;
  if (mask == 0) return c;
  c.shift = std::countr_zero(mask);
  c.bits = std::min(32 - std::countl_zero(mask) - c.shift, 32);
  return c;
}

// Works in 64 bits, so neither negating the height nor multiplying the sides can overflow. The
// size limits are applied here, before a surface is allocated from these numbers.
void ReadSizes(const ByteReader& in, std::uint64_t at, bool icon, DibInfo& info) {
  std::int64_t width, height;
  if (info.headerSize == kCoreHeader) {
    width = in.U16(at + 4, "header");
    height = in.U16(at + 6, "header");
  } else {
    width = in.I32(at + 4, "header");
    height = in.I32(at + 8, "header");
  }
  if (width <= 0) in.Fail("invalid width %lld", static_cast<long long>(width));
  if (height == 0 || height == INT32_MIN)
    in.Fail("invalid height %lld", static_cast<long long>(height));
  // A negative height means that the top row is stored first.
  info.topDown = height < 0;
  if (info.topDown && icon) in.Fail("icon images cannot be stored top-down");
  height = height < 0 ? -height : height;
  // An icon's stored height counts the colour rows and the mask rows together, so 64 means a
  // 32-pixel image. A stored height of 1 becomes 0 here, which is why zero is tested again.
  if (icon) height /= 2;
  if (height == 0) in.Fail("image height is 0");
  // The sides are tested before the product: 8192 x 8192 is exactly the pixel limit and passes,
  // while 16384 x 16384 fits each side but is refused.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    in.Fail("image of %lld x %lld pixels exceeds the limit of %d per side and %lld pixels",
            static_cast<long long>(width), static_cast<long long>(height), kMaxImageSide,
            static_cast<long long>(kMaxImagePixels));
  info.width = int(width);
  info.height = int(height);
}

void ReadFormat(const ByteReader& in, std::uint64_t at, bool icon, DibInfo& info) {
  const bool core = info.headerSize == kCoreHeader;
  // The core header stores width and height in two bytes each instead of four, so the fields after
  // them lie four bytes earlier.
  const int planes = in.U16(at + (core ? 8 : 12), "header");
  if (planes != 1) in.Fail("plane count %d is not 1", planes);
  info.bitCount = in.U16(at + (core ? 10 : 14), "header");
  const int b = info.bitCount;
  if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
    in.Fail("unsupported bit count %d", b);
  // A core header ends after the bit count; reading on would take palette bytes for header fields.
  if (core) return;
  info.compression = in.U32(at + 16, "header");
  info.sizeImage = in.U32(at + 20, "header");
  info.xPelsPerMeter = in.I32(at + 24, "header");
  info.yPelsPerMeter = in.I32(at + 28, "header");
  info.clrUsed = in.U32(at + 32, "header");
  info.clrImportant = in.U32(at + 36, "header");
  const bool rle = info.compression == BI_RLE8 || info.compression == BI_RLE4;
  if ((info.compression != BI_RGB && info.compression != BI_BITFIELDS && !rle) || (rle && icon))
    in.Fail("unsupported compression %u (%s)", unsigned(info.compression),
            CompressionName(info.compression));
  // The bit count must match the encoding, because RleDecoder chooses between whole bytes and
  // nibbles by the compression alone.
  if (rle) {
    const int needed = info.compression == BI_RLE8 ? 8 : 4;
    if (b != needed)
      in.Fail("%s needs %d bits per pixel, not %d", CompressionName(info.compression), needed, b);
    if (info.topDown)
      in.Fail("%s images cannot be stored top-down", CompressionName(info.compression));
  }
  if (info.compression == BI_BITFIELDS && b != 16 && b != 32)
    in.Fail("bit fields need 16 or 32 bits per pixel, not %d", b);
}

// Masks: BI_BITFIELDS takes them from the header or the 12 bytes after it;
// uncompressed 16-bit pixels are 5-5-5; 32-bit ones keep their alpha byte.
std::uint64_t ReadMasks(const ByteReader& in, std::uint64_t at, DibInfo& info) {
  std::uint64_t end = at + info.headerSize;
  std::array<std::uint32_t, 4> m{};
  if (info.compression == BI_BITFIELDS) {
    // Both cases give at + 40 for the headers that get here; with a 40-byte header the masks
    // simply follow it.
    const std::uint64_t from = info.headerSize >= 52 ? at + 40 : end;
    for (int i = 0; i < 3; ++i) m[i] = in.U32(from + 4 * i, "colour masks");
    if (info.headerSize >= 56) m[3] = in.U32(at + 52, "colour masks");
    // Those 12 mask bytes push the palette back: in a BMP file it then starts at 14 + 40 + 12 =
    // 66. Larger headers already include the masks in their size.
    if (info.headerSize == 40) end += 12;
  } else if (info.bitCount == 16) {
    m = {0x7C00, 0x03E0, 0x001F, 0};
  } else if (info.bitCount == 32) {
    m = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  }
  for (int i = 0; i < 4; ++i) info.channels[i] = MakeChannel(m[i]);
  return end;
}

// Returns the offset just past the palette. Above 8 bits per pixel the colours are not loaded, but
// a declared table is still bounds-checked and skipped.
std::uint64_t ReadPalette(const ByteReader& in, std::uint64_t from, DibInfo& info) {
  const bool core = info.headerSize == kCoreHeader;
  const std::uint32_t max = info.bitCount <= 8 ? 1u << info.bitCount : 256u;
  std::uint32_t count = info.clrUsed;
  // A count of 0 stands for the full table, 16 entries at 4 bits.
  if (info.bitCount <= 8 && count == 0) count = max;
  if (count > max)
    in.Fail("palette count %u out of range (at most %u)", unsigned(count), unsigned(max));
  const int entry = core ? 3 : 4;
  in.Need(from, std::uint64_t(count) * entry, "palette");
  info.paletteCount = count;
  if (info.bitCount <= 8) {
    // Entries beyond the stored count become opaque black, so an uncompressed pixel with such an
    // index still decodes. RleDecoder refuses these indices instead.
    info.palette.fill(0xFF000000u);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t p = from + std::uint64_t(i) * entry;
      // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
      info.palette[i] =
          ARGB(255, in.U8(p + 2, "palette"), in.U8(p + 1, "palette"), in.U8(p, "palette"));
    }
  }
  return from + std::uint64_t(count) * entry;
}

std::uint32_t FieldPixel(const DibInfo& info, std::uint32_t v) {
  const auto& c = info.channels;
  const std::uint8_t a = c[3].mask ? c[3].Extract(v) : 255;
  return ARGB(a, c[0].Extract(v), c[1].Extract(v), c[2].Extract(v));
}

// Does no bounds checks: src must hold a full row and out must have room for info.width pixels.
// ReadDibPixels checks the whole pixel block beforehand.
void DecodeRow(const std::uint8_t* src, const DibInfo& info, std::uint32_t* out) {
  const int w = info.width;
  switch (info.bitCount) {
    case 1:
    case 4:
    case 8: {
      const int bpp = info.bitCount;
      const int perByte = 8 / bpp;
      const unsigned mask = (1u << bpp) - 1;
      for (int x = 0; x < w; ++x) {
        // The leftmost pixel sits in the highest bits. At 1 bit, x 10 is in byte 1 with shift (7 -
        // 2) * 1 = 5; at 4 bits, x 3 is the low nibble of byte 1.
        const int shift = (perByte - 1 - x % perByte) * bpp;
        out[x] = info.palette[(src[x / perByte] >> shift) & mask];
      }
      break;
    }
    case 16:
      for (int x = 0; x < w; ++x) out[x] = FieldPixel(info, src[2 * x] | src[2 * x + 1] << 8);
      break;
    case 24:
      for (int x = 0; x < w; ++x) out[x] = ARGB(255, src[3 * x + 2], src[3 * x + 1], src[3 * x]);
      break;
    case 32: {
      // The usual layout, bytes B, G, R and A (or none): the word is the
      // pixel already, without a look at each channel.
      const auto& c = info.channels;
      if (c[0].mask == 0x00FF0000 && c[1].mask == 0x0000FF00 && c[2].mask == 0x000000FF &&
          (c[3].mask == 0xFF000000 || c[3].mask == 0)) {
        // Without an alpha mask the fourth byte is meaningless, so OR-ing overrides it with 255;
        // with one, OR-ing 0 keeps the stored alpha.
        const std::uint32_t opaque = c[3].mask ? 0 : 0xFF000000u;
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = src + 4 * x;
          out[x] = (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                    std::uint32_t(p[3]) << 24) |
                   opaque;
        }
        break;
      }
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = src + 4 * x;
        out[x] = FieldPixel(info, std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                      std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
      }
      break;
    }
  }
}

// Run-length encoded rows, bottom row first. Each pair of bytes is a run (a
// count and one index, or for RLE4 two indices taken in turn) or, after a 0,
// an escape: 0 ends the row, 1 ends the image, 2 moves by the next two bytes
// (right, then up), 3 or more starts an absolute run of that many indices,
// padded to an even number of bytes. Pixels a delta jumps over, and those
// left when a row or the image ends early, keep index 0.
class RleDecoder {
 public:
  // Keeps references to the reader, info and surface, so all three must outlive the decoder.
  RleDecoder(const ByteReader& in, std::span<const std::uint8_t> data, const DibInfo& info,
             Surface& out)
      : FIn(in),
        FData(data),
        FInfo(info),
        FOut(out),
        FName(info.compression == BI_RLE8 ? "RLE8" : "RLE4"),
        FFour(info.compression == BI_RLE4) {}

  // Returns only at the end-of-image marker. Each turn consumes at least two bytes and Next throws
  // when they run out, so the loop ends on any input.
  void Run() {
    for (;;) {
      const int count = Next();
      const int code = Next();
      if (count > 0) {
        // Room must pass before the first Put, which itself checks the palette index but not the
        // position.
        Room(count);
        // In RLE4 the high nibble comes first: count 5 with code 0x12 gives 1, 2, 1, 2, 1.
        for (int i = 0; i < count; ++i) Put(FFour ? (i % 2 ? code & 0x0F : code >> 4) : code);
        continue;
      }
      switch (code) {
        case 0:  // end of row
          // FRow may reach the height here, since an end of row can precede the end marker; Room
          // refuses pixels beyond that point.
          ++FRow;
          FX = 0;
          break;
        case 1:  // end of image
          return;
        case 2: {  // delta
          const int dx = Next();
          const int dy = Next();
          // x may land on the width, just past the last pixel, but the row must exist. Both steps
          // are unsigned bytes, so a delta cannot move left or down.
          if (FX + dx > FInfo.width || FRow + dy >= FInfo.height)
            FIn.Fail("%s delta (%d, %d) from x %d of row %d moves outside the image", FName, dx, dy,
                     FX, FRow);
          FX += dx;
          FRow += dy;
          break;
        }
        default: {  // absolute run
          Room(code);
          int byte = 0;
          for (int i = 0; i < code; ++i) {
            // An RLE4 byte holds two pixels, so a new one is fetched only for even i.
            if (!FFour || i % 2 == 0) byte = Next();
            Put(FFour ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
          }
          // Five RLE4 pixels use 3 bytes, so one padding byte is skipped; without that, the next
          // pair would be read out of step.
          const int used = FFour ? (code + 1) / 2 : code;
          if (used % 2) Next();
          break;
        }
      }
    }
  }

 private:
  int Next() {
    if (FAt >= FData.size()) FIn.Fail("%s data ends before its end-of-image marker", FName);
    return FData[FAt++];
  }
  // Checks that `count` more pixels fit in the current row.
  void Room(int count) const {
    if (FRow >= FInfo.height) FIn.Fail("%s data runs past the last row", FName);
    if (FX + count > FInfo.width)
      FIn.Fail("%s run of %d pixels at x %d passes the end of row %d (width %d)", FName, count, FX,
               FRow, FInfo.width);
  }
  void Put(int index) {
    if (std::uint32_t(index) >= FInfo.paletteCount)
      FIn.Fail("%s palette index %d out of range (%u colours)", FName, index,
               unsigned(FInfo.paletteCount));
    // Row 0 of the stream is the bottom of the image, hence the flip.
    FOut.Row(FInfo.height - 1 - FRow)[FX++] = FInfo.palette[std::size_t(index)];
  }

  const ByteReader& FIn;
  std::span<const std::uint8_t> FData;
  const DibInfo& FInfo;
  Surface& FOut;
  const char* FName;
  bool FFour;
  std::size_t FAt = 0;
  int FX = 0;
  int FRow = 0;  // counted from the bottom, as stored
};

Surface ReadRlePixels(const ByteReader& in, std::uint64_t offset, const DibInfo& info) {
  // Without a stored size the data runs to the end of the block. An offset past the end gives
  // length 0 rather than a wrapped difference, and Bytes then throws.
  const std::uint64_t length =
      info.sizeImage ? info.sizeImage : (offset < in.Size() ? in.Size() - offset : 0);
  const auto data = in.Bytes(offset, length, "pixel data");
  // Filling with palette entry 0 up front gives skipped pixels their colour without tracking them.
  Surface out(info.width, info.height, info.palette[0]);
  RleDecoder(in, data, info, out).Run();
  return out;
}

}  // namespace

// Brings a channel to 8 bits. Wider ones keep their top 8 bits; narrower ones are scaled with
// rounding, so 5-bit 31 becomes 255 and 16 becomes (4080 + 15) / 31 = 132.
std::uint8_t DibChannel::Extract(std::uint32_t pixel) const {
  if (mask == 0) return 0;
  const std::uint32_t v = (pixel & mask) >> shift;
  if (bits >= 8) return std::uint8_t(v >> (bits - 8));
  const std::uint32_t max = (1u << bits) - 1;
  return std::uint8_t((v * 255 + max / 2) / max);
}

DibInfo ReadDibHeader(const ByteReader& in, std::uint64_t offset, bool icon) {
  DibInfo info;
  info.headerSize = in.U32(offset, "header");
  if (!KnownHeaderSize(info.headerSize))
    in.Fail("unsupported header size %u", unsigned(info.headerSize));
  in.Need(offset, info.headerSize, "header");
  // The order matters: ReadFormat tests topDown, ReadMasks needs the compression and bit count,
  // and ReadPalette starts where ReadMasks ends.
  ReadSizes(in, offset, icon, info);
  ReadFormat(in, offset, icon, info);
  info.tableEnd = ReadPalette(in, ReadMasks(in, offset, info), info);
  return info;
}

// Rounds a row up to whole 32-bit words: five 24-bit pixels are 120 bits, (120 + 31) / 32 = 4
// words, 16 bytes.
std::uint64_t DibStride(int width, int bitCount) {
  return (std::uint64_t(width) * std::uint64_t(bitCount) + 31) / 32 * 4;
}

Surface ReadDibPixels(const ByteReader& in, std::uint64_t offset, const DibInfo& info) {
  if (info.compression == BI_RLE8 || info.compression == BI_RLE4)
    return ReadRlePixels(in, offset, info);
  const std::uint64_t stride = DibStride(info.width, info.bitCount);
  // Checking all rows at once makes a truncated file fail before the surface is allocated.
  const auto bytes = in.Bytes(offset, stride * std::uint64_t(info.height), "pixel data");
  Surface out(info.width, info.height);
  for (int row = 0; row < info.height; ++row) {
    // In a bottom-up image of height 3, stored row 0 goes to y 2.
    const int y = info.topDown ? row : info.height - 1 - row;
    DecodeRow(bytes.data() + stride * std::uint64_t(row), info, out.Row(y));
  }
  return out;
}

}  // namespace gfx

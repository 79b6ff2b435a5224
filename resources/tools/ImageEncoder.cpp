/*
 * Serialises pixel art into a byte vector as a complete BMP or ICO file. Encode picks the
 * container and bit depth from the art's format; EncodeBmp and EncodeIco compute the sizes first,
 * because the headers that carry them come before the pixels. A Writer appends little-endian
 * fields to the vector, and the closing asserts compare its length with the announced one. Icons
 * add a transparency mask after the colour rows and, at 4 bits, a palette before them.
 */
#include "ImageEncoder.h"

#include <cassert>

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;
// The 6-byte directory header and its single 16-byte entry; also the offset at which the icon's
// image starts.
constexpr std::uint32_t kIconDirSize = 6 + 16;

// Holds a reference, not a copy. The row functions also measure and patch the vector directly, so
// the writer and the `out` they are given must share one buffer.
class Writer {
 public:
  explicit Writer(Bytes& out) : FOut(out) {}
  void U8(unsigned v) { FOut.push_back(std::uint8_t(v)); }
  void U16(unsigned v) { U8(v & 0xFF), U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF), U16(v >> 16); }
  void Pad(std::size_t rowStart, std::size_t stride) {
    while (FOut.size() - rowStart < stride) U8(0);
  }

 private:
  Bytes& FOut;
};

// Bytes of a row, rounded up to a multiple of 4. The division must come before the multiplication:
// 18 pixels of 4 bits are 72 bits, (72 + 31) / 32 = 3, so 12 bytes.
std::uint32_t Stride(int width, int bits) { return std::uint32_t((width * bits + 31) / 32 * 4); }

// The height is passed apart from the art because an icon counts its colour and mask rows
// together: 32 rows of art are announced as 64. A positive height marks the rows as bottom-up.
void InfoHeader(Writer& w, int width, int dibHeight, int bits, std::uint32_t imageSize,
                std::uint32_t colours) {
  w.U32(kInfoHeaderSize);
  w.U32(std::uint32_t(width));
  w.U32(std::uint32_t(dibHeight));
  w.U16(1);  // planes
  w.U16(unsigned(bits));
  w.U32(0);  // BI_RGB
  w.U32(imageSize);
  w.U32(0), w.U32(0);  // no preferred resolution
  w.U32(colours), w.U32(0);
}

void Palette(Writer& w) {
  for (const Rgba& c : ImageEncoder::StandardPalette()) w.U8(c.b), w.U8(c.g), w.U8(c.r), w.U8(0);
}

// Colour rows, bottom row first. 4-bit rows pack two palette indices a byte,
// the left pixel in the high nibble; transparent pixels get index 0 (black),
// so that the mask leaves the background untouched beneath them.
void ColourRows(Writer& w, Bytes& out, const PixelArt& art, int bits) {
  for (int y = art.Height() - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < art.Width(); ++x) {
      Rgba c = art.At(x, y);
      if (bits == 24) {
        w.U8(c.b), w.U8(c.g), w.U8(c.r);
      } else if (bits == 32) {
        w.U8(c.b), w.U8(c.g), w.U8(c.r), w.U8(c.a);
      } else {
        int index = c.a == 0 ? 0 : ImageEncoder::PaletteIndex(c);
        assert(index >= 0);
        // An even x starts a new byte and an odd x fills the low half of the byte just written, so
        // nothing may be appended between them. Indices 9 and 12 give 0x9C.
        if (x % 2 == 0)
          w.U8(unsigned(index) << 4);
        else
          out.back() = std::uint8_t(out.back() | index);
      }
    }
    w.Pad(start, Stride(art.Width(), bits));
  }
}

// The AND mask: 1 where the pixel is fully transparent.
void MaskRows(Writer& w, Bytes& out, const PixelArt& art) {
  for (int y = art.Height() - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < art.Width(); x += 8) {
      unsigned bits = 0;
      // The leftmost pixel takes the highest bit. In a row 10 wide the second byte covers pixels 8
      // and 9 only, and its six low bits stay 0.
      for (int i = 0; i < 8 && x + i < art.Width(); ++i)
        if (art.At(x + i, y).a == 0) bits |= 0x80u >> i;
      w.U8(bits);
    }
    w.Pad(start, Stride(art.Width(), 1));
  }
}

Bytes EncodeBmp(const PixelArt& art, int bits) {
  std::uint32_t imageSize = Stride(art.Width(), bits) * std::uint32_t(art.Height());
  std::uint32_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;
  Bytes out;
  Writer w(out);
  w.U8('B'), w.U8('M');
  w.U32(fileSize);
  w.U32(0);
  w.U32(kFileHeaderSize + kInfoHeaderSize);
  InfoHeader(w, art.Width(), art.Height(), bits, imageSize, 0);
  ColourRows(w, out, art, bits);
  assert(out.size() == fileSize);
  return out;
}

Bytes EncodeIco(const PixelArt& art, int bits) {
  std::uint32_t colours = bits == 4 ? 16 : 0;
  std::uint32_t imageSize =
      (Stride(art.Width(), bits) + Stride(art.Width(), 1)) * std::uint32_t(art.Height());
  // For a 16 x 16 icon of 4 bits the rows take (8 + 4) * 16 = 192 bytes; with 40 for the header
  // and 64 for the palette that makes 296.
  std::uint32_t dibSize = kInfoHeaderSize + colours * 4 + imageSize;
  Bytes out;
  Writer w(out);
  w.U16(0), w.U16(1), w.U16(1);  // reserved, type icon, one image
  w.U8(unsigned(art.Width() & 0xFF)), w.U8(unsigned(art.Height() & 0xFF));  // 256 is stored as 0
  w.U8(colours), w.U8(0);
  w.U16(1), w.U16(unsigned(bits));
  w.U32(dibSize);
  w.U32(kIconDirSize);
  InfoHeader(w, art.Width(), 2 * art.Height(), bits, imageSize, colours);
  if (bits == 4) Palette(w);
  ColourRows(w, out, art, bits);
  MaskRows(w, out, art);
  assert(out.size() == kIconDirSize + dibSize);
  return out;
}

}  // namespace

namespace ImageEncoder {

const std::array<Rgba, 16>& StandardPalette() {
  static const std::array<Rgba, 16> kPalette = {{
      {0, 0, 0, 255},        // black
      {128, 0, 0, 255},      // dark red
      {0, 128, 0, 255},      // dark green
      {128, 128, 0, 255},    // olive
      {0, 0, 128, 255},      // navy
      {128, 0, 128, 255},    // purple
      {0, 128, 128, 255},    // teal
      {128, 128, 128, 255},  // grey
      {192, 192, 192, 255},  // silver
      {255, 0, 0, 255},      // red
      {0, 255, 0, 255},      // green
      {255, 255, 0, 255},    // yellow
      {0, 0, 255, 255},      // blue
      {255, 0, 255, 255},    // magenta
      {0, 255, 255, 255},    // cyan
      {255, 255, 255, 255},  // white
  }};
  return kPalette;
}

int PaletteIndex(const Rgba& colour) {
  const auto& palette = StandardPalette();
  // Alpha takes part in the comparison, so a translucent colour never matches; ColourRows deals
  // with alpha 0 before it asks.
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (palette[i] == colour) return int(i);
  return -1;
}

Bytes Encode(const PixelArt& art) {
  switch (art.Format()) {
    case ArtFormat::Bmp24:
      return EncodeBmp(art, 24);
    case ArtFormat::Bmp32:
      return EncodeBmp(art, 32);
    case ArtFormat::Ico32:
      return EncodeIco(art, 32);
    case ArtFormat::Ico4:
      return EncodeIco(art, 4);
  }
  assert(false);
  return {};
}

}  // namespace ImageEncoder

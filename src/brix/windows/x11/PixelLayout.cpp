/*
 * Turns the masks and byte order of an X visual into lookup tables once, so that converting a
 * pixel costs three lookups and two ORs. The constructor rejects layouts the tables cannot express
 * before it fills them, then notes whether source rows already match the target. ConvertRow relies
 * on both results: it copies matching rows whole and otherwise encodes pixel by pixel.
 */
#include <brix/windows/x11/PixelLayout.h>

#include <bit>
#include <cstring>

#include <brix/base/SysUtils.h>

namespace win {

namespace {

// Eight bits of a channel scaled to the mask's width, rounded to nearest, at
// the mask's place: 255 is the mask's all-ones whatever its width.
void FillChannel(std::array<std::uint32_t, 256>& table, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  // For mask 0xF800 the shift is 11 and top is 31, so 128 becomes (128 * 31 + 127) / 255 = 16,
  // stored as 0x8000. A wide mask would overflow 32 bits in the product.
  const std::uint64_t top = (std::uint64_t(mask) >> shift);
  for (std::uint32_t c = 0; c < 256; ++c) table[c] = std::uint32_t((c * top + 127) / 255) << shift;
}

bool Contiguous(std::uint32_t mask) {
  // The mask must not be zero, or the shift would be by 32. 0x7E0 gives 0x3F, and 0x3F & 0x40 is
  // 0; 0x5 gives 5 & 6 = 4, a gap.
  const std::uint32_t bits = mask >> std::countr_zero(mask);
  return (bits & (bits + 1)) == 0;
}

}  // namespace

PixelLayout::PixelLayout(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask,
                         int bitsPerPixel, bool mostSignificantFirst)
    : FBytes(bitsPerPixel / 8), FMsbFirst(mostSignificantFirst) {
  if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    throw EOSError(Format("Unsupported X image format: %d bits per pixel", bitsPerPixel));
  const std::uint64_t room = bitsPerPixel == 32 ? 0xFFFFFFFFull : (1ull << bitsPerPixel) - 1;
  for (std::uint32_t mask : {redMask, greenMask, blueMask})
    if (mask == 0 || !Contiguous(mask) || mask > room)
      throw EOSError(Format("Unsupported X visual: colour masks %#x, %#x, %#x in %d-bit pixels",
                            redMask, greenMask, blueMask, bitsPerPixel));
  if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask))
    throw EOSError(Format("Unsupported X visual: overlapping colour masks %#x, %#x, %#x", redMask,
                          greenMask, blueMask));
  FillChannel(FRed, redMask);
  FillChannel(FGreen, greenMask);
  FillChannel(FBlue, blueMask);
  FIdentity = bitsPerPixel == 32 && redMask == 0xFF0000 && greenMask == 0xFF00 &&
              blueMask == 0xFF && mostSignificantFirst == (std::endian::native == std::endian::big);
}

void PixelLayout::ConvertRow(const std::uint32_t* source, int count, char* target) const {
  auto* out = reinterpret_cast<unsigned char*>(target);
  if (FIdentity) {
    std::memcpy(out, source, std::size_t(count) * 4);
    return;
  }
  for (int i = 0; i < count; ++i, out += FBytes) {
    const std::uint32_t v = Encode(source[i]);
    if (FMsbFirst)
      for (int b = 0; b < FBytes; ++b)
        out[b] = static_cast<unsigned char>(v >> (8 * (FBytes - 1 - b)));
    else
      for (int b = 0; b < FBytes; ++b) out[b] = static_cast<unsigned char>(v >> (8 * b));
  }
}

}  // namespace win

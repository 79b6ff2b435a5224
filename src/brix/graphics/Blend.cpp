/*
 * Scalar arithmetic on 0xAARRGGBB pixels, one channel at a time. Premultiply and Unpremultiply
 * convert between the two alpha forms, for a pixel or in place over a surface. ScaleSource
 * prepares a premultiplied source pixel, whose result BlendOverReference can then put over a
 * destination.
 */
#include <brix/graphics/Blend.h>

#include <algorithm>

namespace gfx {
namespace {

std::uint32_t Channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFF; }

std::uint32_t ScaleChannels(std::uint32_t p, std::uint32_t factor) {
  return MulDiv255(Channel(p, 24), factor) << 24 | MulDiv255(Channel(p, 16), factor) << 16 |
         MulDiv255(Channel(p, 8), factor) << 8 | MulDiv255(Channel(p, 0), factor);
}

}  // namespace

std::uint32_t Premultiply(std::uint32_t straight) {
  const std::uint32_t a = straight >> 24;
  if (a == 255) return straight;
  return a << 24 | MulDiv255(Channel(straight, 16), a) << 16 |
         MulDiv255(Channel(straight, 8), a) << 8 | MulDiv255(Channel(straight, 0), a);
}

void Premultiply(Surface& pixels) {
  std::uint32_t* p = pixels.Data();
  const std::size_t n = std::size_t(pixels.Width()) * pixels.Height();
  for (std::size_t i = 0; i < n; ++i) p[i] = Premultiply(p[i]);
}

std::uint32_t Unpremultiply(std::uint32_t premultiplied) {
  const std::uint32_t a = premultiplied >> 24;
  if (a == 255) return premultiplied;
  // Colour cannot be recovered at alpha 0, and the division below would be by zero.
  if (a == 0) return 0;
  // Adding a / 2 rounds to nearest: c 64 at alpha 128 gives (16320 + 64) / 128 = 128. A channel
  // above its alpha would pass 255, hence the cap.
  const auto un = [a](std::uint32_t c) {
    return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
  };
  return a << 24 | un(Channel(premultiplied, 16)) << 16 | un(Channel(premultiplied, 8)) << 8 |
         un(Channel(premultiplied, 0));
}

void Unpremultiply(Surface& pixels) {
  std::uint32_t* p = pixels.Data();
  const std::size_t n = std::size_t(pixels.Width()) * pixels.Height();
  for (std::size_t i = 0; i < n; ++i) p[i] = Unpremultiply(p[i]);
}

std::uint32_t BlendOverReference(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t keep = 255 - (src >> 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = Channel(src, shift) + MulDiv255(Channel(dst, shift), keep);
    // Without the cap a sum such as 200 + 155 would carry into the next channel.
    out |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return out;
}

std::uint32_t ScaleSource(std::uint32_t src, std::uint8_t constantAlpha, bool perPixelAlpha) {
  // With alpha forced to 255, the scaled alpha comes out as exactly constantAlpha.
  if (!perPixelAlpha) src |= 0xFF000000u;
  return constantAlpha == 255 ? src : ScaleChannels(src, constantAlpha);
}

}  // namespace gfx

/*
 * Paints the art enlarged over a checkerboard of two greys and writes it as a PPM, which has no
 * alpha, so each pixel is first blended to plain RGB.
 */
#include "Preview.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Straight colour: what the pixel looks like when drawn. bmp32 art holds
// premultiplied values, which are already the colour over black.
Rgba Straight(const PixelArt& art, Rgba c) {
  // Alpha 0 has to return here, before the division below.
  if (art.Format() != ArtFormat::Bmp32 || c.a == 0) return c;
  // A channel of 64 at alpha 128 becomes 127; one above its alpha is capped at 255.
  auto un = [&](int v) { return std::uint8_t(std::min(255, v * 255 / c.a)); };
  return {un(c.r), un(c.g), un(c.b), c.a};
}

std::uint8_t Over(int src, int alpha, int dst) {
  // Adding 127 rounds to nearest: 0 over 204 at alpha 128 gives (25908 + 127) / 255 = 102.
  return std::uint8_t((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace

void Preview::WritePpm(const PixelArt& art, int scale, const std::filesystem::path& file) {
  int w = art.Width() * scale, h = art.Height() * scale;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(std::size_t(w) * std::size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // x and y count enlarged pixels, so the squares are 8 output pixels wide at any scale.
      int checker = ((x / 8 + y / 8) % 2) ? 204 : 238;
      Rgba c = Straight(art, art.At(x / scale, y / scale));
      rgb.push_back(Over(c.r, c.a, checker));
      rgb.push_back(Over(c.g, c.a, checker));
      rgb.push_back(Over(c.b, c.a, checker));
    }
  }
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << w << ' ' << h << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot write");
}

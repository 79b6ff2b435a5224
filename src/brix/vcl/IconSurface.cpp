/*
 * Copies an icon's premultiplied pixels and divides the colours by their alpha, leaving the icon
 * itself unchanged.
 */
#include <brix/vcl/IconSurface.h>

#include <algorithm>

#include <brix/vcl/Icon.h>

gfx::Surface IconToStraightArgb(const TIcon& Icon) {
  gfx::Surface out = Icon.Image().pixels;
  for (int y = 0; y < out.Height(); ++y) {
    std::uint32_t* row = out.Row(y);
    for (int x = 0; x < out.Width(); ++x) {
      std::uint32_t p = row[x];
      unsigned a = p >> 24;
      // Alpha 0 would divide by zero, and at 255 both forms are equal.
      if (a == 0 || a == 255) continue;
      // Rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The cap keeps a
      // colour above its alpha from spilling into the next channel.
      auto un = [a](unsigned c) { return std::uint32_t(std::min(255u, (c * 255 + a / 2) / a)); };
      row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
  return out;
}

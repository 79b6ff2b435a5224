// Writes pixel art as Windows BMP and ICO files: BITMAPINFOHEADER, no
// compression, rows bottom-up and padded to 4 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PixelArt.h"

using Bytes = std::vector<std::uint8_t>;

namespace ImageEncoder {

// The standard 16-colour palette in index order.
const std::array<Rgba, 16>& StandardPalette();

// Index of an opaque colour in the standard palette, or -1.
int PaletteIndex(const Rgba& colour);

// BMP for bmp24/bmp32 art, ICO for ico32/ico4 art.
Bytes Encode(const PixelArt& art);

}  // namespace ImageEncoder

// Application-icon PNGs for desktop icon themes, scaled from the pixel art
// with nearest neighbour so that the hard pixel edges of the design stay.
#pragma once

#include <filesystem>

#include "PixelArt.h"

namespace IconPng {

// Writes an 8-bit RGBA PNG of `size` x `size` pixels. Icon art only (its
// alpha is straight, as PNG wants it); throws std::runtime_error otherwise
// or when the file cannot be written.
void Write(const PixelArt& art, int size, const std::filesystem::path& file);

}  // namespace IconPng

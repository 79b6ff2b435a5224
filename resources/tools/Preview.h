// Enlarged previews of pixel art for reviewers: each pixel becomes a
// scale x scale block, over a light checkerboard where it is translucent.
#pragma once

#include <filesystem>

#include "PixelArt.h"

namespace Preview {

// Writes a binary PPM (P6).
void WritePpm(const PixelArt& art, int scale, const std::filesystem::path& file);

}  // namespace Preview

// The platform's own PNG decoder, for the graphics half that has none of its
// own (portable/): the system's imaging component on Windows (win32/), none
// elsewhere (posix/). Plain types only: the Windows file includes the
// system's headers, whose global names clash with the library's, and none of
// ours but this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

/// What DecodeSystemPng gives: straight (not premultiplied) 0xAARRGGBB
/// pixels, rows top-down.
struct SystemPngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

/// Whether the platform has a PNG decoder.
bool HasSystemPng();

/// Decodes a whole PNG file. Images wider or taller than maxSide, or of more
/// than maxPixels pixels, are refused before their pixels are allocated.
/// Returns false with what failed in `error` (no "PNG: " prefix).
bool DecodeSystemPng(const std::uint8_t* data, std::size_t size, int maxSide,
                     std::int64_t maxPixels, SystemPngImage& image, std::string& error);

}  // namespace gfx

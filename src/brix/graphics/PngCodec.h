/// @file
/// PNG through libpng: icon entries, golden test images, screenshots.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <brix/graphics/Surface.h>

namespace gfx {

/// Whether data starts with the PNG signature.
bool IsPng(std::span<const std::uint8_t> data);

/// Decodes a PNG file into straight (not premultiplied) 0xAARRGGBB pixels.
/// Throws EInvalidGraphic ("PNG: ...") for malformed files and images over
/// the size limits.
Surface DecodePng(std::span<const std::uint8_t> data);
/// Writes straight-alpha pixels as an 8-bit RGBA PNG.
std::vector<std::uint8_t> EncodePng(const Surface& pixels);

/// Reads a PNG file; throws EInvalidGraphic / EReadError.
Surface LoadPngFile(const std::string& path);
/// Writes pixels as a PNG file; throws EWriteError.
void SavePngFile(const std::string& path, const Surface& pixels);

}  // namespace gfx

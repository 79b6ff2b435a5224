/// @file
/// Windows ICO files: a directory of images, each a DIB with an AND mask or a PNG.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <brix/graphics/IconImage.h>

namespace gfx {

/// One image as the ICO directory lists it.
struct IcoEntry {
  int width = 0;             ///< 1..256
  int height = 0;            ///< 1..256
  int bitCount = 0;          ///< as the directory states it (derived from the colour count when 0)
  std::uint32_t offset = 0;  ///< where the image's data starts in the file
  std::uint32_t size = 0;    ///< the length of the image's data
};

/// The directory, checked: at least one image, every image inside the file.
/// Throws EInvalidGraphic ("ICO: ...").
std::vector<IcoEntry> ReadIcoDirectory(std::span<const std::uint8_t> file);

/// The index of the entry that best fits: closest in size (0 asks for the
/// largest), then the deepest not above `bitCount` (0 asks for the deepest).
int ChooseIcoEntry(const std::vector<IcoEntry>& entries, int size, int bitCount);

/// Decodes one image of the file (see IconImage: premultiplied, mask applied).
IconImage DecodeIcoEntry(std::span<const std::uint8_t> file, const IcoEntry& entry);
/// Reads the directory and decodes the best match for size and depth.
IconImage DecodeIco(std::span<const std::uint8_t> file, int size = 0, int bitCount = 0);

}  // namespace gfx

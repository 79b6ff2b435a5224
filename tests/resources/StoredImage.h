// Independent readers for what the resources layer embeds: the hex blocks of
// the window definition and the BMP and ICO files inside them. Written from
// the file formats, not from the generator, so that they check it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Pixel&) const = default;
};

// A decoded DIB, top row first.
struct StoredImage {
  int width = 0, height = 0, bits = 0;
  std::vector<Pixel> pixels;  // a = 255 for 24-bit and palette images
  std::vector<int> indices;   // palette indices of a 4-bit image
  std::vector<bool> mask;     // AND mask of an icon, true = transparent
  std::vector<Pixel> palette;
  Pixel At(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
  bool MaskAt(int x, int y) const { return mask[std::size_t(y * width + x)]; }
};

// The demo's definition text as the generator wrote it beside the compiled
// copy the program embeds (RT_RCDATA "TFORM1"; DefinitionTest checks that
// the one is the other compiled).
std::string DefinitionText();

// The hex block of the `occurrence`-th "<property> = {" in `text`, decoded.
Bytes HexBlock(const std::string& text, const std::string& property, int occurrence = 0);

std::uint32_t U32(const Bytes& b, std::size_t at);
std::uint16_t U16(const Bytes& b, std::size_t at);

// Decodes a BMP file; fails the current test on a malformed header.
StoredImage ReadBmp(const Bytes& file);

// Decodes an ICO file holding one image; fails the current test on a malformed one.
StoredImage ReadIco(const Bytes& file);

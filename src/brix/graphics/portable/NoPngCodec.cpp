// The portable half has no PNG codec of its own (Windows has no libpng): it
// reads PNG files through the platform's decoder where there is one (the
// system's imaging component on Windows, SystemPng.h) and writes none.
#include <brix/graphics/PngCodec.h>

#include <algorithm>
#include <string>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/Seam.h>
#include <brix/graphics/SystemPng.h>

namespace gfx {

Surface DecodePng(std::span<const std::uint8_t> data) {
  if (!IsPng(data)) throw EInvalidGraphic("PNG: not a PNG file (bad signature)");
  SystemPngImage image;
  std::string error;
  if (!DecodeSystemPng(data.data(), data.size(), kMaxImageSide, kMaxImagePixels, image, error))
    throw EInvalidGraphic("PNG: " + error);
  Surface out(image.width, image.height);
  std::copy(image.pixels.begin(), image.pixels.end(), out.Data());
  return out;
}

std::vector<std::uint8_t> EncodePng(const Surface&) {
  throw EInvalidGraphicOperation(
      "PNG: writing PNG images needs libpng, which the portable half does without");
}

IconImage DecodeIconPng(std::span<const std::uint8_t> data) {
  if (!HasSystemPng())
    throw EInvalidGraphic(
        "ICO: PNG images inside icons need libpng, which the portable half does without");
  IconImage icon{DecodePng(data), 32};
  Premultiply(icon.pixels);
  return icon;
}

}  // namespace gfx

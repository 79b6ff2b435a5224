// The portable half has no PNG codec (Windows has no libpng): PNG files are
// recognised, not read or written.
#include <brix/graphics/PngCodec.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Seam.h>

namespace gfx {

Surface DecodePng(std::span<const std::uint8_t> data) {
  if (!IsPng(data)) throw EInvalidGraphic("PNG: not a PNG file (bad signature)");
  throw EInvalidGraphic("PNG: reading PNG images is not supported on Windows");
}

std::vector<std::uint8_t> EncodePng(const Surface&) {
  throw EInvalidGraphicOperation("PNG: writing PNG images is not supported on Windows");
}

IconImage DecodeIconPng(std::span<const std::uint8_t>) {
  throw EInvalidGraphic("ICO: PNG images inside icons are not supported on Windows");
}

}  // namespace gfx

// PNG through libpng's simplified API.
#include <brix/graphics/PngCodec.h>

#include <png.h>

#include <bit>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Blend.h>
#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/Seam.h>

namespace gfx {
namespace {

// PNG_FORMAT_BGRA is B, G, R, A in memory: one 0xAARRGGBB word on this byte order.
static_assert(std::endian::native == std::endian::little);

// png_image owns libpng's state; this frees it on every path.
struct PngImage {
  png_image image{};
  // libpng refuses an image whose version is not set. The zeroed struct also lets the destructor
  // run before any read or write has started.
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  [[noreturn]] void Fail(const char* doing) const {
    throw EInvalidGraphic(Format("PNG: %s: %s", doing, image.message));
  }
};

// Runs between reading the header and allocating the surface, so a tiny file that declares huge
// dimensions is refused before memory is spent on it.
void CheckSize(png_uint_32 w, png_uint_32 h) {
  if (w == 0 || h == 0) throw EInvalidGraphic("PNG: image has no pixels");
  // The sides are bounded before they are multiplied: two unchecked 32-bit sides could overflow
  // the signed 64-bit product.
  if (w > png_uint_32(kMaxImageSide) || h > png_uint_32(kMaxImageSide) ||
      std::int64_t(w) * h > kMaxImagePixels)
    throw EInvalidGraphic(
        Format("PNG: image of %u x %u pixels exceeds the size limit", unsigned(w), unsigned(h)));
}

}  // namespace

Surface DecodePng(std::span<const std::uint8_t> data) {
  if (!IsPng(data)) throw EInvalidGraphic("PNG: not a PNG file (bad signature)");
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size()))
    png.Fail("cannot read the header");
  CheckSize(png.image.width, png.image.height);
  // Reading the header filled in the file's own format; overwriting it makes libpng convert
  // palette, grey or 16-bit pixels to four bytes each, with alpha not premultiplied.
  png.image.format = PNG_FORMAT_BGRA;
  Surface out(int(png.image.width), int(png.image.height));
  // A row stride of 0 means tightly packed rows.
  if (!png_image_finish_read(&png.image, nullptr, out.Data(), 0, nullptr))
    png.Fail("cannot decode the pixels");
  return out;
}

std::vector<std::uint8_t> EncodePng(const Surface& pixels) {
  if (pixels.Empty()) throw EInvalidGraphicOperation("PNG: cannot write an empty image");
  PngImage png;
  png.image.width = png_uint_32(pixels.Width());
  png.image.height = png_uint_32(pixels.Height());
  png.image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size the file needs; the second call does the writing
  // and sets size to the bytes used.
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, pixels.Data(), 0, nullptr))
    png.Fail("cannot size the file");
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, pixels.Data(), 0, nullptr))
    png.Fail("cannot write the file");
  out.resize(size);
  return out;
}

IconImage DecodeIconPng(std::span<const std::uint8_t> data) {
  IconImage icon{DecodePng(data), 32};
  // DecodePng yields straight alpha, while per-pixel blending expects premultiplied colours.
  Premultiply(icon.pixels);
  return icon;
}

}  // namespace gfx

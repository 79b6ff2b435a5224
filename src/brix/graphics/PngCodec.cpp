#include <brix/graphics/PngCodec.h>

#ifndef _WIN32
#include <png.h>
#endif

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include <brix/base/SysUtils.h>
#include <brix/graphics/BmpCodec.h>

namespace gfx {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool IsPng(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature &&
         std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

#ifdef _WIN32

// There is no libpng on Windows: PNG files are recognised, not read or written.
Surface DecodePng(std::span<const std::uint8_t> data) {
  if (!IsPng(data)) throw EInvalidGraphic("PNG: not a PNG file (bad signature)");
  throw EInvalidGraphic("PNG: reading PNG images is not supported on Windows");
}

std::vector<std::uint8_t> EncodePng(const Surface&) {
  throw EInvalidGraphicOperation("PNG: writing PNG images is not supported on Windows");
}

#else

namespace {

// PNG_FORMAT_BGRA is B, G, R, A in memory: one 0xAARRGGBB word on this byte order.
static_assert(std::endian::native == std::endian::little);

// png_image owns libpng's state; this frees it on every path.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  [[noreturn]] void Fail(const char* doing) const {
    throw EInvalidGraphic(Format("PNG: %s: %s", doing, image.message));
  }
};

void CheckSize(png_uint_32 w, png_uint_32 h) {
  if (w == 0 || h == 0) throw EInvalidGraphic("PNG: image has no pixels");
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
  png.image.format = PNG_FORMAT_BGRA;
  Surface out(int(png.image.width), int(png.image.height));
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
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, pixels.Data(), 0, nullptr))
    png.Fail("cannot size the file");
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, pixels.Data(), 0, nullptr))
    png.Fail("cannot write the file");
  out.resize(size);
  return out;
}

#endif  // _WIN32

Surface LoadPngFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EReadError(Format("Cannot open file \"%s\"", path.c_str()));
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return DecodePng(bytes);
}

void SavePngFile(const std::string& path, const Surface& pixels) {
  const std::vector<std::uint8_t> bytes = EncodePng(pixels);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw EWriteError(Format("Cannot write file \"%s\"", path.c_str()));
}

}  // namespace gfx

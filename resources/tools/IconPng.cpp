/*
 * Checks the art and the size, samples the art into a square RGBA buffer and lets libpng write it,
 * turning a failure into an exception that carries libpng's message.
 */
#include "IconPng.h"

#include <png.h>

#include <stdexcept>
#include <vector>

void IconPng::Write(const PixelArt& art, int size, const std::filesystem::path& file) {
  if (!art.IsIcon()) throw std::runtime_error(art.Name() + ": only icon art becomes a PNG icon");
  if (size < 1 || size > 1024)
    throw std::runtime_error("icon size " + std::to_string(size) + " is outside 1..1024");
  std::vector<std::uint8_t> rgba;
  rgba.reserve(std::size_t(size) * std::size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Division rounds down, so the indices stay inside the art: with 32-pixel art at size 48, x
      // = 47 reads column 31, and x = 0 and 1 both read column 0.
      Rgba c = art.At(x * art.Width() / size, y * art.Height() / size);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(size);
  image.height = png_uint_32(size);
  image.format = PNG_FORMAT_RGBA;
  // libpng's simplified writer stores no time or text chunks: the same art
  // always gives the same bytes.
  bool ok = png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr);
  std::string message = image.message;
  png_image_free(&image);
  if (!ok) throw std::runtime_error(file.string() + ": " + message);
}

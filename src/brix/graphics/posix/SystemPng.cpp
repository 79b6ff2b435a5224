// Linux has no system PNG decoder beyond libpng, which the pixman half uses
// itself: the portable half built here refuses PNG files.
#include <brix/graphics/SystemPng.h>

namespace gfx {

bool HasSystemPng() { return false; }

bool DecodeSystemPng(const std::uint8_t*, std::size_t, int, std::int64_t, SystemPngImage&,
                     std::string& error) {
  error = "reading PNG images needs libpng, which the portable half does without";
  return false;
}

}  // namespace gfx

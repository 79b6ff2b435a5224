// Arbitrary bytes as a BMP file: the decoder either returns an image that
// encodes back, or throws EInvalidGraphic. Anything else escapes and counts
// as a crash.
#include <cstddef>
#include <cstdint>

#include <brix/base/SysUtils.h>
#include <brix/graphics/BmpCodec.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    const gfx::BmpImage image = gfx::DecodeBmp({Data, Size});
    if (!image.pixels.Empty()) gfx::EncodeBmp(image);
  } catch (const EInvalidGraphic& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}

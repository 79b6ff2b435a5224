// Arbitrary bytes as a PNG file, through the graphics layer's decoder and
// the picture class that holds one: either an image comes back (and
// premultiplies), or EInvalidGraphic is thrown. Anything else escapes and
// counts as a crash.
#include <cstddef>
#include <cstdint>

#include <brix/base/SysUtils.h>
#include <brix/classes/MemoryStream.h>
#include <brix/vcl/PngImage.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    TMemoryStream stream(std::span<const std::uint8_t>(Data, Size));
    TPngImage png;
    png.LoadFromStream(&stream);
    if (png.Empty()) __builtin_trap();
  } catch (const EInvalidGraphic& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}

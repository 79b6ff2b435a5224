// Arbitrary bytes as an ICO file: every entry of a valid directory must decode
// or throw EInvalidGraphic, and so must the best-fit choice. Anything else
// escapes and counts as a crash.
#include <cstddef>
#include <cstdint>

#include <brix/base/SysUtils.h>
#include <brix/graphics/IcoCodec.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::span<const std::uint8_t> file(Data, Size);
  try {
    for (const gfx::IcoEntry& entry : gfx::ReadIcoDirectory(file)) {
      try {
        gfx::DecodeIcoEntry(file, entry);
      } catch (const EInvalidGraphic& e) {
        if (e.Message().empty()) __builtin_trap();
      }
    }
    gfx::DecodeIco(file, 16, 32);
  } catch (const EInvalidGraphic& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}

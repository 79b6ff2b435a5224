// Arbitrary bytes as the body of a face cache file, given the header a
// whole file has (so that the fuzzer's changes reach the body's reader
// rather than stopping at the checksum): the reader either returns contents
// that encode back to the same bytes, or throws EInvalidGraphic.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/freetype/FaceCache.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::uint64_t sum = gfx::FaceCacheChecksum(Data, Size);
  std::vector<std::uint8_t> file = {'B', 'R', 'I', 'X', 'F', 'A', 'C', 'E', 1, 0, 0, 0};
  for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(std::uint64_t(Size) >> (8 * i)));
  for (int i = 0; i < 8; ++i) file.push_back(std::uint8_t(sum >> (8 * i)));
  file.insert(file.end(), Data, Data + Size);
  try {
    const gfx::FaceCacheContents contents = gfx::DecodeFaceCache(file.data(), file.size());
    if (gfx::EncodeFaceCache(contents) != file) __builtin_trap();
  } catch (const EInvalidGraphic& e) {
    if (e.Message().empty()) __builtin_trap();
  }
  return 0;
}

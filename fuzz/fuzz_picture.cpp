// Arbitrary bytes as a picture's stored Data (class name, then the graphic's
// own data): the picture either takes a graphic whose Data reads back, or
// throws an exception of the Exception family with a message and keeps what
// it held.
#include <cstddef>
#include <cstdint>

#include <brix/base/SysUtils.h>
#include <brix/vcl/Picture.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TPicture picture;
  try {
    picture.ReadDataBytes({Data, Size});
  } catch (const Exception& e) {
    if (e.Message().empty() || picture.Graphic()) __builtin_trap();
    return 0;
  }
  TPicture copy;
  copy.ReadDataBytes(picture.WriteDataBytes());
  if (copy.Width() != picture.Width() || copy.Height() != picture.Height()) __builtin_trap();
  return 0;
}

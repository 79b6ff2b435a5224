// What PNG support is the same in both graphics halves: the signature and
// the file calls. DecodePng and EncodePng are the half's.
#include <brix/graphics/PngCodec.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <brix/base/SysUtils.h>

namespace gfx {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool IsPng(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature &&
         std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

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

// Decoders given damaged files either decode them or throw EInvalidGraphic;
// run under the sanitizer build this also shows nothing is read out of bounds.
#include <gtest/gtest.h>

#include <random>

#include <brix/base/SysUtils.h>
#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/PngCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

namespace {

// Applies one to four random edits to a fresh copy of seed in each round and decodes the result.
// The generator's seed is fixed, so a failure comes back on the next run. The seed file must not
// be empty, since positions are taken modulo its size.
template <class Decode>
void Mutate(const Bytes& seed, Decode decode) {
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes file = seed;
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % file.size();
      switch (random() % 3) {
        case 0:
          file[at] = std::uint8_t(random());
          break;
        case 1:
          file[at] ^= std::uint8_t(1u << (random() % 8));
          break;
        case 2:
          // Keeps at least one byte, so the next edit's modulo never divides by zero.
          file.resize(at + 1);
          break;
      }
    }
    try {
      decode(file);
    } catch (const EInvalidGraphic&) {
    }
  }
}

}  // namespace

TEST(MutatedFiles, DecodeOrRaiseTheCodecError) {
  Mutate(GripBitmapFile(), [](const Bytes& f) { DecodeBmp(f); });
  DibSpec paletted{5,  3,
                   4,  40,
                   0,  {0x000000, 0xFF0000, 0x00FF00},
                   {}, {{0x12, 0x01, 0x20}, {0x00, 0x11, 0x22}, {0x21, 0x10, 0x02}}};
  Mutate(MakeBmp(paletted), [](const Bytes& f) { DecodeBmp(f); });
  const Bytes png = SmallPngFile();
  Mutate(png, [](const Bytes& f) { DecodePng(f); });
  DibSpec icon{
      3, 6,  32, 40,
      0, {}, {}, {RowBytes({1, 2, 3}, 32), RowBytes({4, 5, 6}, 32), RowBytes({7, 8, 9}, 32)}};
  Bytes dib = MakeDib(icon);
  // Appends the mask: three rows of four bytes, all zero, so no pixel is masked out.
  dib.resize(dib.size() + 12, 0);
  Mutate(MakeIco({{3, 3, 32, dib}, {3, 3, 32, png}}), [](const Bytes& f) { DecodeIco(f); });
}

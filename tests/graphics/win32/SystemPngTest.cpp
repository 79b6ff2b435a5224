// PNG through the system's imaging component (Windows, run under Wine):
// a hand-made file decodes to its straight pixels, an icon's PNG entry to
// premultiplied ones, and broken files raise EInvalidGraphic.
#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/PngCodec.h>

#include "HandMadePng.h"
#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;
using namespace brixtest;

namespace {

std::vector<std::uint32_t> PixelsOf(const Surface& s) {
  return std::vector<std::uint32_t>(s.Data(), s.Data() + s.Width() * s.Height());
}

// The file with the IHDR chunk's width replaced (its CRC made to match).
Bytes WithWidth(std::uint32_t width) {
  Bytes file = StraightAlphaPng();
  for (int i = 0; i < 4; ++i) file[16 + i] = std::uint8_t(width >> (24 - 8 * i));
  std::uint32_t crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= file[std::size_t(i)];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  return file;
}

}  // namespace

TEST(SystemPng, DecodesStraightPixels) {
  const Surface s = DecodePng(StraightAlphaPng());
  ASSERT_EQ(s.Width(), 3);
  ASSERT_EQ(s.Height(), 1);
  EXPECT_EQ(PixelsOf(s), StraightAlphaPngPixels());
}

TEST(SystemPng, IconEntriesDecodePremultiplied) {
  const IconImage icon = DecodeIco(MakeIco({{3, 1, 32, StraightAlphaPng()}}));
  EXPECT_EQ(icon.bitCount, 32);
  EXPECT_EQ(PixelsOf(icon.pixels), StraightAlphaPngPremultiplied());
}

TEST(SystemPng, BrokenFilesRaise) {
  Bytes cut = StraightAlphaPng();
  cut.resize(45);
  Bytes badData = StraightAlphaPng();
  badData[44] ^= 0xFF;  // inside the compressed pixels
  // A width the pixels do not fill, and none at all. (Wine's decoder reads
  // every pixel before it tells the size, so our size limit cannot be seen
  // apart from its own errors here.)
  const Bytes files[] = {cut, badData, WithWidth(100000), WithWidth(0)};
  for (const Bytes& file : files) {
    try {
      DecodePng(file);
      ADD_FAILURE() << "no error for a file of " << file.size() << " bytes";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message().rfind("PNG: ", 0), 0u) << e.Message();
    }
  }
}

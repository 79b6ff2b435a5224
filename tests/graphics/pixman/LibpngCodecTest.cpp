// PNG through libpng, alone and inside icons: the pixman half's.
#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/PngCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

TEST(IcoCodec, PngEntriesDecodePremultiplied) {
  Surface straight(2, 1);
  straight.SetPixel(0, 0, 0x80C86432);
  straight.SetPixel(1, 0, 0xFF010203);
  const IconImage icon = DecodeIco(MakeIco({{2, 1, 32, EncodePng(straight)}}));
  EXPECT_EQ(icon.bitCount, 32);
  ASSERT_EQ(icon.Width(), 2);
  ASSERT_EQ(icon.Height(), 1);
  // Each colour is scaled by alpha 128 / 255: 200 becomes 100 (0x64), 100 becomes 50 (0x32) and 50
  // becomes 25 (0x19). The opaque pixel beside it keeps its colours.
  EXPECT_EQ(icon.pixels.Pixel(0, 0), 0x80643219u);
  EXPECT_EQ(icon.pixels.Pixel(1, 0), 0xFF010203u);
}

TEST(IcoCodec, CutPngEntryRaisesTheCodecError) {
  Bytes badPng = EncodePng(Surface(2, 2, 0xFF000000));
  // The closing IEND chunk takes 12 bytes, so dropping 20 also damages the chunk before it, while
  // the signature stays good.
  badPng.resize(badPng.size() - 20);
  EXPECT_THROW(DecodeIco(MakeIco({{2, 2, 32, badPng}})), EInvalidGraphic);
}

TEST(PngCodec, RoundTripKeepsStraightAlphaAndRejectsGarbage) {
  Surface s(3, 2);
  // White at zero alpha would lose its colour if the codec premultiplied anywhere on the way.
  s.SetPixel(0, 0, 0x00FFFFFF);
  s.SetPixel(1, 0, 0x80C86432);
  s.SetPixel(2, 1, 0xFF010203);
  const Surface back = DecodePng(EncodePng(s));
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Pixel(x, y), s.Pixel(x, y)) << x << "," << y;
  try {
    DecodePng(Bytes{'n', 'o', 't'});
    ADD_FAILURE();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "PNG: not a PNG file (bad signature)");
  }
  Bytes cut = EncodePng(s);
  // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes hold a whole header and only 7
  // bytes of what follows.
  cut.resize(40);
  EXPECT_THROW(DecodePng(cut), EInvalidGraphic);
}

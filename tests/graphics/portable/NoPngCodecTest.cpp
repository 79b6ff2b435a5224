// The portable half has no PNG codec (Windows has no libpng): PNG files, and
// icons' PNG entries, are refused, saying why.
#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/PngCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

TEST(IcoCodec, PngEntriesAreRefusedOnWindows) {
  // The 8 signature bytes, then the length (13) and type of the IHDR chunk without its contents.
  // That is enough to mark the entry as PNG, and the refusal must come without needing more.
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  try {
    DecodeIco(MakeIco({{2, 1, 32, png}}));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "ICO: PNG images inside icons are not supported on Windows");
  }
}

TEST(PngCodec, ReadingAndWritingAreRefusedOnWindows) {
  // The signature is checked before the refusal: a file with a good one is told that PNG is
  // unsupported, while other bytes are told that they are no PNG at all.
  const struct {
    Bytes file;
    std::string message;
  } reads[] = {
      {SmallPngFile(), "PNG: reading PNG images is not supported on Windows"},
      {Bytes{'n', 'o', 't'}, "PNG: not a PNG file (bad signature)"},
  };
  for (const auto& read : reads) {
    try {
      DecodePng(read.file);
      ADD_FAILURE() << "no error for " << read.message;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), read.message);
    }
  }
  // Writing raises EInvalidGraphicOperation, where reading raises EInvalidGraphic, so callers must
  // catch the two separately.
  try {
    EncodePng(Surface(2, 2, 0xFF000000));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(), "PNG: writing PNG images is not supported on Windows");
  }
}

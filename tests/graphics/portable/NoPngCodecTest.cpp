// The portable half has no PNG codec of its own. On Linux, where it has no
// system decoder either, PNG files and icons' PNG entries are refused, saying
// why (Windows reads them through the system's, tests/graphics/win32); it
// writes PNG nowhere.
#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/IcoCodec.h>
#include <brix/graphics/PngCodec.h>

#include "TestImages.h"

using namespace gfx;
using namespace gfxtest;

TEST(IcoCodec, PngEntriesAreRefusedWithoutADecoder) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  try {
    DecodeIco(MakeIco({{2, 1, 32, png}}));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(),
              "ICO: PNG images inside icons need libpng, which the portable half does without");
  }
}

TEST(PngCodec, ReadingIsRefusedWithoutADecoder) {
  const struct {
    Bytes file;
    std::string message;
  } reads[] = {
      {SmallPngFile(),
       "PNG: reading PNG images needs libpng, which the portable half does without"},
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
}

TEST(PngCodec, WritingIsRefused) {
  try {
    EncodePng(Surface(2, 2, 0xFF000000));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_EQ(e.Message(),
              "PNG: writing PNG images needs libpng, which the portable half does without");
  }
}

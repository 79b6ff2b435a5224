// PNG images: loading (straight alpha becomes premultiplied), pictures that
// load .png files, and bitmaps made from a PNG image or an icon.
#include <gtest/gtest.h>

#include <fstream>

#include <brix/classes/MemoryStream.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>
#include <brix/vcl/PngImage.h>

#include "GraphicsTestFiles.h"
#include "HandMadePng.h"

using namespace graphics_test;
using brixtest::StraightAlphaPng;
using brixtest::StraightAlphaPngPremultiplied;

namespace {

std::vector<std::uint32_t> RowOf(const gfx::Surface& s) {
  return std::vector<std::uint32_t>(s.Data(), s.Data() + s.Width() * s.Height());
}

TEST(GraphicsPng, LoadsPremultipliedAndSavesTheFileAsLoaded) {
  TPngImage png;
  TMemoryStream in(StraightAlphaPng());
  png.LoadFromStream(&in);
  ASSERT_EQ(png.Width(), 3);
  ASSERT_EQ(png.Height(), 1);
  EXPECT_EQ(RowOf(png.Pixels()), StraightAlphaPngPremultiplied());
  TMemoryStream out;
  png.SaveToStream(&out);
  EXPECT_EQ(Bytes(out.Bytes().begin(), out.Bytes().end()), StraightAlphaPng());
  EXPECT_THROW(png.SetWidth(4), EInvalidGraphicOperation);

  // A bad file raises and leaves the image as it was.
  Bytes cut = StraightAlphaPng();
  cut.resize(50);
  for (const Bytes& bad : {cut, Bytes{'B', 'M', 0, 0}, Bytes{}}) {
    TMemoryStream stream(bad);
    EXPECT_THROW(png.LoadFromStream(&stream), EInvalidGraphic);
    EXPECT_EQ(png.Width(), 3);
  }
}

TEST(GraphicsPng, PictureLoadsPngFilesAndStoresThemInItsData) {
  const std::string path = ::testing::TempDir() + "graphics_small.Png";
  {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(StraightAlphaPng().data()),
               std::streamsize(StraightAlphaPng().size()));
  }
  TPicture picture;
  picture.LoadFromFile(path);
  auto* png = dynamic_cast<TPngImage*>(picture.Graphic());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(RowOf(png->Pixels()), StraightAlphaPngPremultiplied());

  const Bytes payload = PicturePayload("TPngImage", StraightAlphaPng());
  EXPECT_EQ(picture.WriteDataBytes(), payload);
  TPicture back;
  back.ReadDataBytes(payload);
  ASSERT_NE(dynamic_cast<TPngImage*>(back.Graphic()), nullptr);
  EXPECT_EQ(back.Width(), 3);
}

TEST(GraphicsPng, BitmapAssignedFromAnyGraphicIsPremultiplied) {
  TPngImage png;
  TMemoryStream in(StraightAlphaPng());
  png.LoadFromStream(&in);
  TIcon icon;
  TMemoryStream ico(MakeIco(3, 2, SmallIconPixels()));
  icon.LoadFromStream(&ico);
  struct Case {
    const char* name;
    TGraphic* source;
    std::vector<std::uint32_t> pixels;
  };
  const Case cases[] = {
      {"PNG image", &png, StraightAlphaPngPremultiplied()},
      // Half-transparent blue and alpha-64 black, premultiplied; the masked
      // pixel is 0.
      {"icon", &icon, {0xFFFF0000, 0x00000000, 0x80000080, 0xFF00FF00, 0xFFFFFFFF, 0x40000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap;
    bitmap.Assign(c.source);
    EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
    EXPECT_EQ(bitmap.AlphaFormat(), afPremultiplied);
    EXPECT_EQ(RowOf(bitmap.Pixels()), c.pixels);
  }

  // Drawn on a canvas, the premultiplied bitmap blends: 60 % white over
  // black is 153 in each channel.
  TBitmap bitmap;
  bitmap.Assign(&png);
  TBitmap target;
  target.SetSize(3, 1);
  target.Canvas()->Draw(0, 0, &bitmap);
  EXPECT_EQ(target.Pixels().Pixel(0, 0), 0xFF999999u);
  EXPECT_EQ(target.Pixels().Pixel(2, 0), 0xFF000000u);

  // A PNG image takes no bitmap.
  EXPECT_THROW(png.Assign(&bitmap), EConvertError);
}

}  // namespace

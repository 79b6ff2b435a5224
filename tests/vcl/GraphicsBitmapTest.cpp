/*
 * Checks how a bitmap reads and writes its stored data, copies, resizes, offers its pixels through
 * a canvas handle and converts its alpha. Files are built by helpers from plain pixel lists,
 * wrapped as payloads and read into a TBitmap; the tests then compare pixels or the bytes written
 * back. The stored form is a byte count of four bytes, low byte first, followed by a whole BMP
 * file. Most tests draw on the same table of small images.
 */
#include <gtest/gtest.h>

#include <brix/classes/MemoryStream.h>
#include <brix/classes/Properties.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>

#include "GraphicsTestFiles.h"
#include "MalformedPayload.h"

using namespace graphics_test;

namespace {

// Pixels are listed row by row from the top as 0xAARRGGBB, so x,y is found at y * width + x. The
// 24-bit images list alpha FF because their pixels read back as opaque. BMP rows are padded to a
// multiple of four bytes: one 24-bit pixel takes 4 bytes and three take 12, not 9.
struct StoredBitmap {
  const char* name;
  int width;
  int height;
  int bitCount;
  std::vector<std::uint32_t> pixels;
};

// Odd widths exercise row padding; the 32-bit image carries alpha that must
// survive (premultiplied pixels meant for blending).
const StoredBitmap kStored[] = {
    {"24-bit column", 1, 3, 24, {0xFF4D7BA7, 0xFFEDF5FA, 0xFFD5E2EE}},
    {"24-bit padded row",
     3,
     2,
     24,
     {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}},
    {"32-bit with alpha", 2, 2, 32, {0x64301E41, 0x00000000, 0xFFEFF7FF, 0x2B08120C}},
};

TEST(GraphicsBitmap, DataPayloadRoundTripIsByteExact) {
  for (const StoredBitmap& s : kStored) {
    SCOPED_TRACE(s.name);
    const Bytes payload = BitmapPayload(MakeBmp(s.width, s.height, s.bitCount, s.pixels));
    TBitmap bitmap;
    bitmap.ReadDataBytes(payload);
    EXPECT_EQ(bitmap.Width(), s.width);
    EXPECT_EQ(bitmap.Height(), s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        EXPECT_EQ(bitmap.Pixels().Pixel(x, y), s.pixels[std::size_t(y * s.width + x)])
            << x << "," << y;
    EXPECT_EQ(bitmap.WriteDataBytes(), payload);
    EXPECT_TRUE(GetPropInfo(&bitmap, "Data")->IsStored(&bitmap));
  }
}

TEST(GraphicsBitmap, EmptyBitmapIsZeroByZeroAndNotStored) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_FALSE(GetPropInfo(&bitmap, "Data")->IsStored(&bitmap));
  // An empty bitmap is written as the byte count alone, with the value 0 and no file after it.
  EXPECT_EQ(bitmap.WriteDataBytes(), (Bytes{0, 0, 0, 0}));

  // A zero byte count reads back as an empty bitmap, even over an image.
  bitmap.ReadDataBytes(BitmapPayload(MakeBmp(1, 3, 24, kStored[0].pixels)));
  bitmap.ReadDataBytes(Bytes{0, 0, 0, 0});
  EXPECT_TRUE(bitmap.Empty());
}

TEST(GraphicsBitmap, MalformedPayloadsRaiseAndKeepTheImage) {
  const Bytes file = MakeBmp(1, 3, 24, kStored[0].pixels);
  // Each payload spoils one thing. Adding 1 to byte 0, the low byte of the count, announces one
  // byte more than follows; an extra byte at the end leaves one over; and byte 4 is the first of
  // the file itself, where the BMP signature starts.
  Bytes bigCount = BitmapPayload(file);
  bigCount[0] += 1;
  Bytes trailing = BitmapPayload(file);
  trailing.push_back(0);
  Bytes notBmp = BitmapPayload(file);
  notBmp[4] = 'X';
  struct Case {
    const char* name;
    Bytes payload;
    // False where the byte count and the data do not fit together, true where they do but the data
    // is no BMP file.
    bool invalidGraphic;
    std::string message;
  };
  const std::string announced = "announces " + std::to_string(file.size() + 1) +
                                " bytes but only " + std::to_string(file.size()) + " follow";
  const Case cases[] = {
      {"nothing", {}, false, "ends inside its byte count"},
      {"short count", {1, 0}, false, "ends inside its byte count"},
      {"count beyond the end", bigCount, false, announced},
      {"bytes after the image", trailing, false, "1 unexpected bytes after the image"},
      {"not a BMP file", notBmp, true, "BMP"},
  };
  TBitmap bitmap;
  // Loads an image unlike the one in the payloads, so a failed read that touched the bitmap would
  // show. Its last pixel, 2,1, is entry 1 * 3 + 2 = 5 of the table.
  bitmap.ReadDataBytes(BitmapPayload(MakeBmp(3, 2, 24, kStored[1].pixels)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectMalformedPayload(bitmap, c.payload, c.invalidGraphic, c.message);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Pixels().Pixel(2, 1), 0xFF101112u);
  }
}

TEST(GraphicsBitmap, AssignCopiesContentWithoutSharing) {
  TBitmap source;
  source.ReadDataBytes(BitmapPayload(MakeBmp(2, 2, 32, kStored[2].pixels)));
  TBitmap copy;
  int changes = 0;
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.Assign(&source);
  EXPECT_EQ(changes, 1);
  // Changes both a pixel and the size of the source, since either would show up in the copy if the
  // two shared their content.
  source.Canvas()->SetPixel(0, 0, clRed);
  source.SetSize(5, 5);
  EXPECT_EQ(copy.Width(), 2);
  EXPECT_EQ(copy.Pixels().Pixel(0, 0), 0x64301E41u);
  EXPECT_EQ(copy.WriteDataBytes(), BitmapPayload(MakeBmp(2, 2, 32, kStored[2].pixels)));

  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  TPersistent other;
  EXPECT_THROW(copy.Assign(&other), EConvertError);
}

// The canvas handle is a memory context over the pixels that follows resizes:
// as a blit source it yields the bitmap's pixels, alpha included.
TEST(GraphicsBitmap, CanvasHandleIsAMemoryContextOverThePixels) {
  TBitmap source;
  source.SetSize(1, 1);
  source.SetSize(2, 2);
  HDC handle = source.Canvas()->Handle();
  EXPECT_EQ(handle->Target(), &source.Pixels());
  // Written after the handle was fetched: the blit must see the current pixels and not a snapshot.
  source.Pixels().SetPixel(1, 1, 0x80102030);

  TBitmap target;
  target.SetSize(4, 4);
  EXPECT_EQ(target.Pixels().Pixel(3, 3), 0xFF000000u);  // new pixels are opaque black
  // Doubling the size makes each source pixel cover 2 x 2. Source pixel 1,1 fills 2,2 to 3,3 of
  // the target, while 1,1 of the target still comes from source pixel 0,0, which is opaque black.
  StretchBlt(target.Canvas()->Handle(), 0, 0, 4, 4, handle, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(target.Pixels().Pixel(3, 3), 0x80102030u);
  EXPECT_EQ(target.Pixels().Pixel(2, 2), 0x80102030u);
  EXPECT_EQ(target.Pixels().Pixel(1, 1), 0xFF000000u);

  // A negative size is refused before anything changes, so the old size remains.
  EXPECT_THROW(source.SetSize(-1, 2), EInvalidGraphicOperation);
  EXPECT_EQ(source.Width(), 2);
}

TEST(GraphicsBitmap, SavedAfterResizeAsAFreshFile) {
  TBitmap bitmap;
  bitmap.ReadDataBytes(BitmapPayload(MakeBmp(1, 3, 24, kStored[0].pixels)));
  // After a resize the bytes read earlier no longer describe the image, so it has to be written
  // from the current pixels. The old column and the 24-bit format are kept, and the added column
  // is opaque black.
  bitmap.SetWidth(2);
  TBitmap back;
  back.ReadDataBytes(bitmap.WriteDataBytes());
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Height(), 3);
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  EXPECT_EQ(back.Pixels().Pixel(0, 2), 0xFFD5E2EEu);
  EXPECT_EQ(back.Pixels().Pixel(1, 2), 0xFF000000u);
}

}  // namespace

TEST(GraphicsBitmap, AlphaFormatConvertsBetweenStraightAndPremultiplied) {
  // Straight pixels, their premultiplied form, and what dividing gives back.
  struct Pixel {
    std::uint32_t straight, premultiplied, back;
  };
  // Both directions round to the nearest value. With alpha 128, red 200 becomes 200 * 128 / 255 =
  // 100.4, stored as 100, and returns as 100 * 255 / 128 = 199.2, so 199. Green 100 becomes 50 and
  // returns as 99.6, rounded up to 100.
  const Pixel pixels[] = {
      {0x99FFFFFF, 0x99999999, 0x99FFFFFF},  // 60 % white
      {0x80C86432, 0x80643219, 0x80C76432},  // 200 comes back as 199
      {0x00FFFFFF, 0x00000000, 0x00000000},  // alpha 0: colour 0
      {0xFF123456, 0xFF123456, 0xFF123456},  // alpha 255: unchanged
  };
  std::vector<std::uint32_t> straight;
  for (const Pixel& p : pixels) straight.push_back(p.straight);
  TMemoryStream file(MakeBmp(4, 1, 32, straight));
  TBitmap bitmap;
  bitmap.LoadFromStream(&file);
  // A 32-bit file's pixels load as stored, taken as straight alpha.
  EXPECT_EQ(bitmap.AlphaFormat(), afDefined);
  int changes = 0;
  bitmap.OnChange = [&](TObject*) { ++changes; };
  // Takes a pointer to one of Pixel's members, so the same check can compare the whole row with
  // any of the three columns.
  const auto row = [&](auto member) {
    std::vector<std::uint32_t> want, got;
    for (int x = 0; x < 4; ++x) {
      want.push_back(pixels[x].*member);
      got.push_back(bitmap.Pixels().Pixel(x, 0));
    }
    EXPECT_EQ(got, want);
  };
  bitmap.SetAlphaFormat(afPremultiplied);
  row(&Pixel::premultiplied);
  bitmap.SetAlphaFormat(afDefined);
  row(&Pixel::back);
  // Each of the two conversions reports exactly one change.
  EXPECT_EQ(changes, 2);
  // To and from afIgnored the pixels stay as they are.
  bitmap.SetAlphaFormat(afIgnored);
  row(&Pixel::back);
  bitmap.SetAlphaFormat(afPremultiplied);
  row(&Pixel::back);
  // A copy keeps the format; drawing would blend it.
  TBitmap copy;
  copy.Assign(&bitmap);
  EXPECT_EQ(copy.AlphaFormat(), afPremultiplied);
  // 24 bits carry no alpha.
  copy.SetPixelFormat(pf24bit);
  EXPECT_EQ(copy.AlphaFormat(), afIgnored);
  TMemoryStream rgb(MakeBmp(1, 3, 24, kStored[0].pixels));
  copy.LoadFromStream(&rgb);
  EXPECT_EQ(copy.AlphaFormat(), afIgnored);
  // Asking for alpha on a 24-bit image has to widen it to 32 bits, as there is no room for alpha
  // otherwise.
  copy.SetAlphaFormat(afDefined);
  EXPECT_EQ(copy.PixelFormat(), pf32bit);
}

TEST(GraphicsBitmap, StoredPremultipliedImagesReadUnchanged) {
  // The demo's images are premultiplied in their files: reading one keeps
  // every byte, and it saves back as it was.
  const Bytes payload = BitmapPayload(MakeBmp(2, 2, 32, kStored[2].pixels));
  TBitmap bitmap;
  bitmap.ReadDataBytes(payload);
  EXPECT_EQ(bitmap.AlphaFormat(), afDefined);
  EXPECT_EQ(bitmap.Pixels().Pixel(0, 0), 0x64301E41u);
  // Leads away from afDefined without touching the pixels. Going straight to afPremultiplied would
  // multiply a second time: red 0x30 with alpha 0x64 would drop from 48 to 19.
  bitmap.SetAlphaFormat(afIgnored);
  EXPECT_EQ(bitmap.WriteDataBytes(), payload);
}

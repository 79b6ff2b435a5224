/*
 * Drives a picture through stored payloads, assignment and files, and checks which graphic object
 * it ends up holding. A payload names a graphic class, and the bytes after the name go to that
 * class: an icon takes them to the end, while a bitmap reads a byte count first. Reads that raise
 * must leave the current graphic in place, whereas an unregistered class name raises nothing and
 * clears it. Pictures copy the graphics they are given, so pointers are compared as well as sizes.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <brix/classes/Properties.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>

#include "GraphicsTestFiles.h"
#include "MalformedPayload.h"

using namespace graphics_test;

namespace {

Bytes SmallIco() { return MakeIco(3, 2, SmallIconPixels()); }
// Each 24-bit row is 9 bytes padded to 12, so the file has 54 + 24 = 78 bytes and its payload
// count is 78.
Bytes SmallBmp() { return MakeBmp(3, 2, 24, {1, 2, 3, 4, 5, 6}); }

TEST(GraphicsPicture, IconDataRunsToTheEndOfThePayload) {
  const Bytes payload = PicturePayload("TIcon", SmallIco());
  TPicture picture;
  EXPECT_FALSE(GetPropInfo(&picture, "Data")->IsStored(&picture));
  picture.ReadDataBytes(payload);
  auto* icon = dynamic_cast<TIcon*>(picture.Graphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  // The icon keeps the original file bytes, which is what makes the identical write-back below
  // possible.
  EXPECT_EQ(icon->FileData(), SmallIco());
  EXPECT_EQ(picture.WriteDataBytes(), payload);
  EXPECT_TRUE(GetPropInfo(&picture, "Data")->IsStored(&picture));
}

TEST(GraphicsPicture, BitmapDataKeepsItsByteCount) {
  const Bytes payload = PicturePayload("TBitmap", BitmapPayload(SmallBmp()));
  TPicture picture;
  picture.ReadDataBytes(payload);
  ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.WriteDataBytes(), payload);
}

TEST(GraphicsPicture, UnregisteredClassNameLeavesNoGraphic) {
  TPicture picture;
  picture.ReadDataBytes(PicturePayload("TIcon", SmallIco()));
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  // The icon from the first read must go, with one notification for the whole change.
  picture.ReadDataBytes(PicturePayload("TMetafile", {1, 2, 3, 4}));
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
  EXPECT_EQ(changes, 1);
  // Class names are matched as stored.
  picture.ReadDataBytes(PicturePayload("ticon", SmallIco()));
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(GraphicsPicture, MalformedPayloadsRaiseAndKeepTheGraphic) {
  Bytes badIcon = SmallIco();
  // Byte 2 is the low byte of the type field, which follows the 16-bit zero that MakeIco writes
  // first.
  badIcon[2] = 7;  // not an icon file type
  Bytes trailing = PicturePayload("TBitmap", BitmapPayload(SmallBmp()));
  trailing.push_back(0);
  struct Case {
    const char* name;
    Bytes payload;
    bool invalidGraphic;
    const char* message;
  };
  // The flag separates faults in the image file itself from faults in the payload around it. In
  // the second case the length byte promises 5 characters and 3 follow; in the fifth, one of the
  // count's four bytes is there.
  const Case cases[] = {
      {"nothing", {}, false, "Picture data is empty"},
      {"name cut short", {5, 'T', 'I', 'c'}, false, "class name (3 of 5 characters)"},
      {"icon without data bytes", PicturePayload("TIcon", {0, 0}), true, "ICO"},
      {"bad icon", PicturePayload("TIcon", badIcon), true, "ICO"},
      {"bitmap count cut short", PicturePayload("TBitmap", {9}), false, "byte count"},
      {"bytes after the bitmap", trailing, false, "1 unexpected bytes after the TBitmap data"},
  };
  TPicture picture;
  picture.ReadDataBytes(PicturePayload("TIcon", SmallIco()));
  // The same address after each case shows that the old graphic was never replaced, not even by an
  // equal one.
  TGraphic* before = picture.Graphic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectMalformedPayload(picture, c.payload, c.invalidGraphic, c.message);
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(picture.Width(), 3);
  }
}

TEST(GraphicsPicture, AssignCopiesTheGraphicOrItsAbsence) {
  TPicture source;
  source.ReadDataBytes(PicturePayload("TIcon", SmallIco()));
  TPicture copy;
  copy.Assign(&source);
  ASSERT_NE(copy.Graphic(), nullptr);
  EXPECT_NE(copy.Graphic(), source.Graphic());
  EXPECT_EQ(copy.WriteDataBytes(), source.WriteDataBytes());

  source.Bitmap();  // replaces the source's icon by an empty bitmap
  EXPECT_EQ(source.Width(), 0);
  // The copy owns its own icon, so changing the source does not reach it.
  ASSERT_NE(dynamic_cast<TIcon*>(copy.Graphic()), nullptr);
  EXPECT_EQ(copy.Width(), 3);

  TPicture empty;
  copy.Assign(&empty);
  EXPECT_EQ(copy.Graphic(), nullptr);
}

TEST(GraphicsPicture, SetGraphicStoresACopy) {
  TIcon icon;
  icon.ReadDataBytes(SmallIco());
  TPicture picture;
  picture.SetGraphic(&icon);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &icon);
  icon.Assign(nullptr);
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(picture.Width(), 3);

  picture.SetGraphic(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST(GraphicsPicture, EmptyIconIsZeroByZeroAndKeepsItsSize) {
  TIcon icon;
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(icon.Width(), 0);
  EXPECT_EQ(icon.Height(), 0);
  EXPECT_THROW(icon.SetWidth(16), EInvalidGraphicOperation);
  // A picture holding an empty icon stores it and reads it back.
  TPicture picture;
  picture.Icon();
  const Bytes payload = picture.WriteDataBytes();
  // Just the length byte and the name, 6 bytes in all. No data at all means an empty icon, unlike
  // the two stray bytes refused as a malformed icon above.
  EXPECT_EQ(payload, PicturePayload("TIcon", {}));
  TPicture back;
  back.ReadDataBytes(payload);
  ASSERT_NE(dynamic_cast<TIcon*>(back.Graphic()), nullptr);
  EXPECT_TRUE(back.Graphic()->Empty());
}

TEST(GraphicsPicture, FilesAreChosenByExtension) {
  const std::string dir = ::testing::TempDir();
  {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the picture loads it. The upper-case extension checks that case does not matter.
    std::ofstream(dir + "graphics_small.ICO", std::ios::binary)
        .write(reinterpret_cast<const char*>(SmallIco().data()),
               std::streamsize(SmallIco().size()));
  }
  TPicture picture;
  picture.LoadFromFile(dir + "graphics_small.ICO");
  ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
  picture.SetGraphic(nullptr);
  picture.Bitmap()->SetSize(2, 1);
  picture.SaveToFile(dir + "graphics_small.bmp");
  TPicture back;
  back.LoadFromFile(dir + "graphics_small.bmp");
  ASSERT_NE(dynamic_cast<TBitmap*>(back.Graphic()), nullptr);
  EXPECT_EQ(back.Width(), 2);

  // The test writes no such .txt file, yet the error is about the graphic: the extension is judged
  // before the file is opened. A known extension with no file behind it gives EReadError instead.
  EXPECT_THROW(back.LoadFromFile(dir + "graphics_small.txt"), EInvalidGraphic);
  EXPECT_THROW(back.LoadFromFile(dir + "graphics_missing.bmp"), EReadError);
  EXPECT_EQ(back.Width(), 2);
}

}  // namespace

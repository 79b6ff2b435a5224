// Graphics inside a stored definition: binary Data loaded straight into the
// owned objects, fonts by their identifiers.
#include <gtest/gtest.h>

#include <brix/classes/FormReader.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>

#include "GraphicsTestFiles.h"

using namespace graphics_test;

namespace {

// Owns its graphics by value and hands out their addresses, so those pointers are valid only as
// long as the holder. The setters copy content with Assign and do not keep the pointer they are
// given.
class TGraphicsHolder : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }
  explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}

  TBitmap* Bitmap() { return &FBitmap; }
  void SetBitmap(TBitmap* Value) {
    ++SetterCalls;
    FBitmap.Assign(Value);
  }
  TPicture* Picture() { return &FPicture; }
  void SetPicture(TPicture* Value) {
    ++SetterCalls;
    FPicture.Assign(Value);
  }
  TFont* Font() { return &FFont; }
  void SetFont(TFont* Value) { FFont.Assign(Value); }

  // Counts calls to SetBitmap and SetPicture, which shows whether a definition went through the
  // setters; SetFont is not counted.
  int SetterCalls = 0;

 private:
  TBitmap FBitmap;
  TPicture FPicture;
  TFont FFont;
};

const TMetaClass* TGraphicsHolder::StaticClass() {
  // Built on the first call and kept for the life of the program, so the returned pointer stays
  // valid. Each entry pairs a getter with a setter under the name used in definition text.
  static const TMetaClass Meta =
      TMetaClassBuilder<TGraphicsHolder, TComponent>("TGraphicsHolder")
          .Object("Bitmap", &TGraphicsHolder::Bitmap, &TGraphicsHolder::SetBitmap)
          .Object("Picture", &TGraphicsHolder::Picture, &TGraphicsHolder::SetPicture)
          .Object("Font", &TGraphicsHolder::Font, &TGraphicsHolder::SetFont);
  return &Meta;
}

// Writes two upper-case digits per byte, high half first: 0x2B gives digits[2] and digits[11], so
// "2B". The result has no separators and can stand between the braces of a binary value.
std::string Hex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

TEST(GraphicsDefinition, DataAndFontsLoadIntoTheOwnedObjects) {
  const Bytes bitmapData =
      BitmapPayload(MakeBmp(2, 2, 32, {0x64301E41, 0, 0xFFEFF7FF, 0x2B08120C}));
  const Bytes pictureData = PicturePayload("TIcon", MakeIco(3, 2, SmallIconPixels()));
  const std::string text =
      "object Holder: TGraphicsHolder\n"
      "  Bitmap.Data = {\n    " +
      Hex(bitmapData) +
      "}\n"
      "  Picture.Data = {\n    " +
      Hex(pictureData) +
      "}\n"
      "  Font.Charset = RUSSIAN_CHARSET\n"
      "  Font.Color = 6568484\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Segoe UI'\n"
      "  Font.Style = [fsBold, fsUnderline]\n"
      "end\n";
  // Lives on the stack without an owner, so no other component will delete it.
  TGraphicsHolder holder(nullptr);
  ReadComponentDefinition(&holder, text);

  // A name such as Bitmap.Data reaches the owned object through the getter and fills it in place,
  // so no setter may run.
  EXPECT_EQ(holder.SetterCalls, 0);
  EXPECT_EQ(holder.Bitmap()->Width(), 2);
  EXPECT_EQ(holder.Bitmap()->WriteDataBytes(), bitmapData);
  // The payload carries the class name TIcon, from which the picture has to create the right kind
  // of graphic before loading it.
  ASSERT_NE(dynamic_cast<TIcon*>(holder.Picture()->Graphic()), nullptr);
  EXPECT_EQ(holder.Picture()->WriteDataBytes(), pictureData);
  EXPECT_EQ(holder.Font()->Charset(), RUSSIAN_CHARSET);
  // Red is in the low byte: 36 + 58 * 256 + 100 * 65536 = 6568484.
  EXPECT_EQ(holder.Font()->Color(), 6568484);
  EXPECT_EQ(holder.Font()->Name(), "Segoe UI");
  EXPECT_EQ(holder.Font()->Style(), TFontStyles({fsBold, fsUnderline}));
}

TEST(GraphicsDefinition, BadPictureDataNamesTheProblem) {
  // The data stops partway through the class name that opens a picture payload.
  const std::string text =
      "object Holder: TGraphicsHolder\n"
      "  Picture.Data = {05544963}\n"
      "end\n";
  TGraphicsHolder holder(nullptr);
  try {
    ReadComponentDefinition(&holder, text);
    ADD_FAILURE() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("class name"), std::string::npos) << e.Message();
  }
  // The failed read must not leave a graphic behind in the picture.
  EXPECT_EQ(holder.Picture()->Graphic(), nullptr);
}

}  // namespace

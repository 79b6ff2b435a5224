/*
 * Checks the font object's defaults, how its point size derives from height and pixel density, and
 * when it notifies its listener. Fonts are compared through Request(), the description that also
 * selects the face, so equal descriptions must lead to one shared gfx::Face. The published
 * properties are then examined through the class's metadata.
 */
#include <gtest/gtest.h>

#include <brix/classes/MetaClass.h>
#include <brix/vcl/Font.h>

namespace {

TEST(GraphicsFont, DefaultsAreThePlatformsWindowFont) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Pitch(), fpDefault);
}

TEST(GraphicsFont, SizeFollowsHeightAtTheDensity) {
  struct Case {
    int height;
    int ppi;
    int size;
  };
  // Size is -Height * 72 / ppi, rounded to nearest: -11 at 96 gives 8.25, so 8, and at 120 gives
  // 6.6, so 7. A positive height turns into a negative size: 13 at 96 gives -9.75, so -10.
  const Case cases[] = {{-11, 96, 8}, {-13, 96, 10}, {-16, 96, 12}, {-11, 120, 7}, {13, 96, -10}};
  for (const Case& c : cases) {
    TFont font;
    font.SetPixelsPerInch(c.ppi);
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.height << " at " << c.ppi;
  }
  TFont font;
  // The reverse conversion rounds too: 10 points at 96 per inch are 13.33 pixels, stored as -13,
  // while 9 points are exactly 12.
  font.SetSize(10);
  EXPECT_EQ(font.Height(), -13);
  font.SetSize(9);
  EXPECT_EQ(font.Height(), -12);
}

TEST(GraphicsFont, AssignCopiesEverythingWithOneNotification) {
  TFont source;
  source.SetName("Segoe UI");
  source.SetHeight(-15);
  source.SetStyle({fsItalic, fsStrikeOut});
  source.SetColor(6568484);
  source.SetCharset(EASTEUROPE_CHARSET);
  source.SetPitch(fpFixed);
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &font);
    ++changes;
  };
  font.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.Request(), source.Request());
  EXPECT_EQ(font.Color(), 6568484);
  EXPECT_EQ(font.Pitch(), fpFixed);
  // Setters notify also when nothing changes (a parent font is tracked).
  font.SetColor(6568484);
  EXPECT_EQ(changes, 2);

  TPersistent other;
  EXPECT_THROW(font.Assign(&other), EConvertError);
  EXPECT_THROW(font.SetName(""), EConvertError);
  EXPECT_EQ(font.Name(), "Segoe UI");
}

TEST(GraphicsFont, FaceIsLookedUpOncePerDescription) {
  TFont font;
  const gfx::Face* first = &font.Face();
  TFont same;
  font.Assign(&same);
  // Addresses are compared, not contents: assigning an equal description must not lead to a second
  // face.
  EXPECT_EQ(&font.Face(), first);
  font.SetStyle({fsBold});
  EXPECT_EQ(&font.Face(), &gfx::GetFace(font.Request()));
  EXPECT_TRUE(font.Face().Request().bold);
}

TEST(GraphicsFont, PublishedPropertiesAcceptCharsetNames) {
  TFont font;
  const auto* charset =
      dynamic_cast<const TOrdinalPropInfo*>(font.ClassType()->FindProperty("Charset"));
  ASSERT_NE(charset, nullptr);
  const std::pair<const char*, int> names[] = {
      {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
      {"RUSSIAN_CHARSET", 204}, {"EASTEUROPE_CHARSET", 238}, {"OEM_CHARSET", 255}};
  for (const auto& [name, value] : names)
    EXPECT_EQ(charset->Idents()->ValueOf(name), value) << name;

  std::vector<AnsiString> published;
  for (const TPropInfo* p : font.ClassType()->Properties()) published.push_back(p->Name());
  EXPECT_EQ(published, (std::vector<AnsiString>{"Charset", "Color", "Height", "Name", "Pitch",
                                                "Size", "Style"}));
  const TPropInfo* size = font.ClassType()->FindProperty("Size");
  // Height already carries this value, so Size is not written as well. Style is stored even while
  // it is the empty set.
  EXPECT_FALSE(size->IsStored(&font));
  EXPECT_TRUE(font.ClassType()->FindProperty("Style")->IsStored(&font));
}

}  // namespace

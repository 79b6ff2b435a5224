// A headless paint of the demo bar, pixel for pixel, against a model built
// from the layout and the blend formula.
#include <gtest/gtest.h>

#include <brix/classes/MemoryStream.h>
#include <brix/components/BrixStatusLayout.h>
#include <brix/graphics/Blend.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Picture.h>

#include "StatusBarFixture.h"

using namespace brixtest;
using namespace Brixstatusbar;

namespace {

constexpr std::uint32_t kPicture0 = 0xFFE01010;
constexpr std::uint32_t kPicture1 = 0xFF10E010;
constexpr std::uint32_t kPicture3 = 0xFF1010E0;

struct PanelSetup {
  int width;
  int pictureWidth;  // 0: no picture
  std::uint32_t colour;
  TAlignment alignment;
  const char* text;
};

const PanelSetup kPanels[] = {
    {80, 16, kPicture0, taLeftJustify, "Panel1"},
    {40, 35, kPicture1, taRightJustify, ""},
    {150, 0, 0, taRightJustify, "middle text"},
    {100, 16, kPicture3, taRightJustify, "12:34:56"},
};

class StatusBarPaintTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    DressAsDemo();
    bar->Font()->SetName("DejaVu Sans");
    bar->Font()->SetHeight(-11);
    bar->Font()->SetColor(TColor(RGB(36, 58, 100)));
    for (const PanelSetup& p : kPanels) {
      TBrixStatusPanel* panel = bar->Panels()->Add();
      panel->SetWidth(p.width);
      panel->SetAlignment(p.alignment);
      panel->SetText(p.text);
      if (p.pictureWidth) panel->Picture()->Assign(SolidImage(p.pictureWidth, 16, p.colour).get());
    }
    ShowForm();
  }

  // What the bar shows without its texts: background, pictures, separators
  // and grip, computed from the layout and the blend formula.
  std::vector<Rgb> ModelWithoutText(const TBarLayout& layout) {
    std::vector<Rgb> model(432 * 22);
    auto at = [&](int x, int y) -> Rgb& { return model[std::size_t(y * 432 + x)]; };
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 432; ++x) at(x, y) = MainRow(y);
    for (std::size_t i = 0; i < layout.Panels.size(); ++i) {
      const TPanelPlace& place = layout.Panels[i];
      if (place.HasPicture) {
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < kPanels[i].pictureWidth; ++x)
            at(place.Picture.x + x, place.Picture.y + y) = ToRgb(kPanels[i].colour);
      }
      if (place.HasSeparator) {
        for (int y = 0; y < 20; ++y)
          for (int x = 0; x < 2; ++x) {
            Rgb& px = at(place.Separator.x + x, place.Separator.y + y);
            px = BlendOver(SeparatorPixel(x, y), px);
          }
      }
    }
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        Rgb& px = at(layout.Grip.x + x, layout.Grip.y + y);
        px = BlendOver(GripPixel(x, y), px);
      }
    return model;
  }

  TBarLayout Layout() {
    std::vector<TPanelSpec> specs;
    for (int i = 0; i < bar->Panels()->Count(); ++i)
      specs.push_back(bar->Panels()->Items(i)->LayoutSpec());
    TBarSpec desc{{432, 22}, {1, 22}, {2, 20}, {20, 20}, 3, true};
    return LayoutBar(desc, specs);
  }
};

bool Inside(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

TEST_F(StatusBarPaintTest, HandComputedPixels) {
  const gfx::Surface shot = Snapshot();
  ASSERT_EQ(shot.Width(), 432);
  ASSERT_EQ(shot.Height(), 22);
  // Background rows, stretched over every column.
  EXPECT_EQ(ToRgb(shot.Pixel(0, 0)), (Rgb{77, 123, 167}));
  EXPECT_EQ(ToRgb(shot.Pixel(431, 1)), (Rgb{237, 245, 250}));
  EXPECT_EQ(ToRgb(shot.Pixel(400, 21)), (Rgb{175, 220, 251}));
  // Separator after panel 0, top row: (30,48,65,100) over row 2 (213,226,238).
  EXPECT_EQ(ToRgb(shot.Pixel(80, 2)), (Rgb{159, 185, 210}));
  // Its opaque middle row replaces the background.
  EXPECT_EQ(ToRgb(shot.Pixel(121, 12)), (Rgb{239, 247, 255}));
  // Grip dot core at (16, 8): (48,71,103,224) over row 10 (128,181,233).
  EXPECT_EQ(ToRgb(shot.Pixel(428, 10)), (Rgb{64, 93, 131}));
  // A transparent grip pixel leaves the background.
  EXPECT_EQ(ToRgb(shot.Pixel(412, 2)), MainRow(2));
  // Pictures where the layout puts them, and not one pixel beyond.
  EXPECT_EQ(shot.Pixel(2, 3) | 0xFF000000, kPicture0);
  EXPECT_EQ(shot.Pixel(17, 18) | 0xFF000000, kPicture0);
  EXPECT_EQ(ToRgb(shot.Pixel(18, 3)), MainRow(3));
  EXPECT_EQ(ToRgb(shot.Pixel(2, 19)), MainRow(19));
  EXPECT_EQ(shot.Pixel(82, 3) | 0xFF000000, kPicture1);
  EXPECT_EQ(shot.Pixel(272, 3) | 0xFF000000, kPicture3);
}

TEST_F(StatusBarPaintTest, EveryPixelMatchesTheModelOutsideTheTexts) {
  const TBarLayout layout = Layout();
  const std::vector<Rgb> model = ModelWithoutText(layout);
  const gfx::Surface shot = Snapshot();
  std::vector<int> inked(layout.Panels.size(), 0);
  std::vector<int> minX(layout.Panels.size(), 432), maxX(layout.Panels.size(), -1);
  int mismatches = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 432; ++x) {
      const Rgb got = ToRgb(shot.Pixel(x, y));
      if (got == model[std::size_t(y * 432 + x)]) continue;
      bool inText = false;
      for (std::size_t i = 0; i < layout.Panels.size(); ++i) {
        if (!Inside(layout.Panels[i].TextRect, x, y)) continue;
        inText = true;
        ++inked[i];
        minX[i] = std::min(minX[i], x);
        maxX[i] = std::max(maxX[i], x);
      }
      if (!inText && ++mismatches <= 5) ADD_FAILURE() << "unexpected pixel at " << x << "," << y;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(inked[0], 0);
  EXPECT_EQ(inked[1], 0);  // empty text, and an empty rectangle
  EXPECT_GT(inked[2], 0);
  EXPECT_GT(inked[3], 0);
  // Left-aligned text starts at its rectangle's left edge, right-aligned text
  // ends at its right edge.
  EXPECT_LE(minX[0], layout.Panels[0].TextRect.left + 2);
  EXPECT_GE(maxX[2], layout.Panels[2].TextRect.right - 3);
  EXPECT_GE(maxX[3], layout.Panels[3].TextRect.right - 3);
  EXPECT_GT(minX[3], layout.Panels[3].TextRect.left + 10);
}

TEST_F(StatusBarPaintTest, GripGoesAndComesBackWithSizeGrip) {
  bar->SetSizeGrip(false);
  EXPECT_EQ(ToRgb(Snapshot().Pixel(428, 10)), MainRow(10));
  bar->SetSizeGrip(true);
  EXPECT_EQ(ToRgb(Snapshot().Pixel(428, 10)), (Rgb{64, 93, 131}));
}

TEST_F(StatusBarTest, BlendSaturatesAndEmptyImagesDrawNothing) {
  // A grip whose colour exceeds its alpha (not premultiplied) over white.
  bar->MainBitmap()->Assign(SolidImage(1, 1, 0xFFFFFFFF).get());
  auto grip = SolidImage(2, 2, 0x64C86432);  // a 100, r 200, g 100, b 50
  bar->GripBitmap()->Assign(grip.get());
  ShowForm();
  EXPECT_EQ(ToRgb(Snapshot().Pixel(431, 21)), (Rgb{255, 255, 205}));
  EXPECT_EQ(ToRgb(Snapshot().Pixel(429, 19)), (Rgb{255, 255, 255}));

  // Without a main image nothing covers the old pixels, and nothing erases.
  TBitmap empty;
  bar->SetGripBitmap(&empty);
  bar->MainBitmap()->Assign(&empty);
  bar->Panels()->Add()->SetText("x");
  bar->Repaint();
  EXPECT_EQ(ToRgb(Snapshot().Pixel(431, 21)), (Rgb{255, 255, 255}));
}

TEST_F(StatusBarTest, StraightAlphaSeparatorDrawsOnceMadePremultiplied) {
  // A 60 % white separator as an editor writes it (straight alpha), loaded
  // from its BMP file, over a grey background.
  constexpr std::uint32_t kGrey = 0xFF404040, kSeparator = 0x99FFFFFF;
  TMemoryStream file;
  SolidImage(2, 22, kSeparator)->SaveToStream(&file);
  file.SetPosition(0);
  TBitmap separator;
  separator.LoadFromStream(&file);
  ASSERT_EQ(separator.AlphaFormat(), afDefined);
  separator.SetAlphaFormat(afPremultiplied);
  bar->MainBitmap()->Assign(SolidImage(1, 22, kGrey).get());
  bar->SetSeparatorBitmap(&separator);
  bar->SetSizeGrip(false);
  bar->Panels()->Add()->SetWidth(50);
  bar->Panels()->Add()->SetWidth(50);
  ShowForm();
  // Each channel: 0x99 (0xFF * 0x99 / 255) + 0x40 * (255 - 0x99) / 255,
  // rounded: 153 + 25.6 = 179; left straight it would saturate at 255.
  const int blended = 0x99 + int(gfx::MulDiv255(0x40, 255 - 0x99));
  ASSERT_EQ(blended, 179);
  // The separator covers the first panel's last two columns, 50 and 51.
  const gfx::Surface shot = Snapshot();
  EXPECT_EQ(ToRgb(shot.Pixel(50, 10)), (Rgb{blended, blended, blended}));
  EXPECT_EQ(ToRgb(shot.Pixel(51, 10)), (Rgb{blended, blended, blended}));
  EXPECT_EQ(ToRgb(shot.Pixel(49, 10)), (Rgb{0x40, 0x40, 0x40}));
  EXPECT_EQ(ToRgb(shot.Pixel(52, 10)), (Rgb{0x40, 0x40, 0x40}));
}

// The worked example's layout holds in logical pixels at whole scales: every
// device pixel outside the texts is the model's pixel of the logical pixel
// it belongs to, and the text stays inside its rectangles.
TEST_F(StatusBarPaintTest, TheLayoutHoldsInLogicalPixelsAtWholeScales) {
  const TBarLayout layout = Layout();
  const std::vector<Rgb> model = ModelWithoutText(layout);
  for (int scale : {240, 360}) {
    SCOPED_TRACE(scale);
    display->SetScale(scale);
    Pump();
    const gfx::Surface shot = Snapshot();
    const int k = scale / 120;
    ASSERT_EQ(shot.Width(), 432 * k);
    ASSERT_EQ(shot.Height(), 22 * k);
    int mismatches = 0, inked = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const int lx = x / k, ly = y / k;
        if (ToRgb(shot.Pixel(x, y)) == model[std::size_t(ly * 432 + lx)]) continue;
        bool inText = false;
        for (const TPanelPlace& place : layout.Panels)
          inText = inText || Inside(place.TextRect, lx, ly);
        inked += inText;
        mismatches += !inText;
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(inked, 0);
  }
}

#include <gtest/gtest.h>

#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/VclColors.h>

#include "GraphicsTestFiles.h"

using namespace graphics_test;

namespace {

constexpr std::uint32_t kGrey = 0xFF808080;

// A bitmap of the given size filled with grey through its canvas.
void FillGrey(TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(TColor(RGB(128, 128, 128)));
  bitmap.Canvas()->FillRect(RECT{0, 0, width, height});
}

void ExpectNear(std::uint32_t actual, std::uint32_t expected, int x, int y) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((actual >> shift) & 0xFF);
    const int e = int((expected >> shift) & 0xFF);
    EXPECT_LE(std::abs(a - e), 1) << "pixel " << x << "," << y << std::hex << " is 0x" << actual
                                  << ", expected 0x" << expected;
  }
}

// The 3 x 2 icon over grey: opaque pixels replace, the transparent one keeps
// grey, the partly transparent ones blend (straight alpha 128 and 64).
TEST(GraphicsCanvas, DrawsAnIconWithItsTransparency) {
  TIcon icon;
  icon.ReadDataBytes(MakeIco(3, 2, SmallIconPixels()));
  TBitmap bitmap;
  FillGrey(bitmap, 5, 4);
  bitmap.Canvas()->Draw(1, 1, &icon);

  std::vector<std::uint32_t> expected(20, kGrey);
  const auto at = [&](int x, int y) -> std::uint32_t& { return expected[std::size_t(y * 5 + x)]; };
  at(1, 1) = 0xFFFF0000;
  at(3, 1) = 0xFF4040C0;  // 128 of blue over grey
  at(1, 2) = 0xFF00FF00;
  at(2, 2) = 0xFFFFFFFF;
  at(3, 2) = 0xFF606060;  // 64 of black over grey
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ExpectNear(bitmap.Pixels().Pixel(x, y), at(x, y), x, y);

  // Cut off at the bitmap's edge.
  bitmap.Canvas()->Draw(3, 3, &icon);
  EXPECT_EQ(bitmap.Pixels().Pixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixels().Pixel(4, 3), kGrey);

  // Stretched to twice its size, each icon pixel covers 2 x 2.
  TBitmap large;
  FillGrey(large, 6, 4);
  large.Canvas()->StretchDraw(RECT{0, 0, 6, 4}, &icon);
  EXPECT_EQ(large.Pixels().Pixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(large.Pixels().Pixel(2, 0), kGrey);
  EXPECT_EQ(large.Pixels().Pixel(3, 1), kGrey);
  ExpectNear(large.Pixels().Pixel(5, 3), 0xFF606060, 5, 3);
}

TEST(GraphicsCanvas, EmptyOrMissingGraphicsDrawNothing) {
  TBitmap bitmap;
  FillGrey(bitmap, 2, 2);
  TIcon emptyIcon;
  TBitmap emptyBitmap;
  bitmap.Canvas()->Draw(0, 0, &emptyIcon);
  bitmap.Canvas()->Draw(0, 0, &emptyBitmap);
  bitmap.Canvas()->Draw(0, 0, nullptr);
  bitmap.Canvas()->StretchDraw(RECT{0, 0, 2, 2}, &emptyIcon);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(bitmap.Pixels().Pixel(x, y), kGrey);
}

TEST(GraphicsCanvas, DrawsABitmapAtItsOwnSizeOrStretched) {
  TBitmap source;
  source.SetSize(2, 1);
  source.Canvas()->SetPixel(0, 0, clRed);
  source.Canvas()->SetPixel(1, 0, clBlue);
  TBitmap target;
  FillGrey(target, 4, 2);
  target.Canvas()->Draw(1, 1, &source);
  EXPECT_EQ(target.Canvas()->Pixel(0, 1), TColor(RGB(128, 128, 128)));
  EXPECT_EQ(target.Canvas()->Pixel(1, 1), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(2, 1), clBlue);
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), TColor(RGB(128, 128, 128)));
  target.Canvas()->StretchDraw(RECT{0, 0, 4, 1}, &source);
  EXPECT_EQ(target.Canvas()->Pixel(1, 0), clRed);
  EXPECT_EQ(target.Canvas()->Pixel(2, 0), clBlue);
  EXPECT_EQ(target.Canvas()->Pixel(9, 0), clNone);
}

// What a panel paint relies on: assigning a font to the canvas puts its face
// and colour into the context, also one fetched before, without touching the
// background mode set on it.
TEST(GraphicsCanvas, AssignedFontIsUsedByDrawTextThroughTheHandle) {
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetHeight(-20);
  font.SetStyle({fsBold});
  font.SetColor(TColor(RGB(200, 0, 0)));
  font.SetCharset(RUSSIAN_CHARSET);

  TBitmap bitmap;
  bitmap.SetSize(40, 30);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(RECT{0, 0, 40, 30});
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  canvas->Font()->Assign(&font);

  EXPECT_EQ(canvas->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(canvas->Font()->Height(), -20);
  EXPECT_EQ(canvas->Font()->Style(), TFontStyles({fsBold}));
  EXPECT_EQ(canvas->Font()->Color(), TColor(RGB(200, 0, 0)));
  EXPECT_EQ(canvas->Font()->Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(dc->Font(), &gfx::GetFace(font.Request()));
  EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

  RECT r{0, 0, 40, 30};
  DrawTextA(dc, "H", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  int red = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const TColor c = canvas->Pixel(x, y);
      if (c == TColor(RGB(200, 0, 0))) ++red;
      EXPECT_TRUE(GetGValue(COLORREF(c)) == GetBValue(COLORREF(c))) << x << "," << y;
    }
  }
  EXPECT_GT(red, 20);  // the stems of a bold 20-pixel "H"
  EXPECT_EQ(canvas->Pixel(0, 0), clWhite);
  EXPECT_EQ(canvas->Handle(), dc);

  canvas->Font()->SetColor(clWindowText);
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clWindowText));
  EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
}

// TextRect cuts the text at its rectangle and, with a solid brush, fills the
// rectangle; TextOut with a clear brush leaves the background alone.
TEST(GraphicsCanvas, TextRectCutsAtItsRectangle) {
  TBitmap bitmap;
  FillGrey(bitmap, 40, 20);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->SetHeight(-16);
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetColor(clWhite);
  ASSERT_GT(canvas->TextWidth("WWWW"), 12);
  EXPECT_EQ(canvas->TextHeight("W"), canvas->Font()->Face().Metrics().Height());

  canvas->TextRect(RECT{2, 0, 12, 20}, 2, 0, "WWWW");
  int dark = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const TColor c = canvas->Pixel(x, y);
      if (x < 2 || x >= 12) {
        EXPECT_EQ(c, TColor(RGB(128, 128, 128))) << x << "," << y;
      } else if (GetRValue(COLORREF(c)) < 64) {
        ++dark;
      }
    }
  }
  EXPECT_GT(dark, 10);
  EXPECT_EQ(canvas->Pixel(11, 19), clWhite);

  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(20, 0, "W");
  EXPECT_EQ(canvas->Pixel(20 + canvas->TextWidth("W") - 1, 19), TColor(RGB(128, 128, 128)));
  EXPECT_EQ(canvas->PenPos().x, 20 + canvas->TextWidth("W"));
}

class TOnDemandCanvas : public TCanvas {
 public:
  explicit TOnDemandCanvas(gfx::Surface* Target) : FContext(Target) {}
  int Created = 0;

 protected:
  void CreateHandle() override {
    ++Created;
    SetHandle(&FContext);
  }

 private:
  gfx::DeviceContext FContext;
};

TEST(GraphicsCanvas, HandleComesFromTheOwnerOrCreateHandle) {
  TCanvas bare;
  bare.Font()->SetColor(clRed);  // fine without a context
  try {
    bare.Handle();
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Canvas does not allow drawing");
  }

  gfx::Surface surface(4, 4);
  TOnDemandCanvas canvas(&surface);
  canvas.Font()->SetColor(clBlue);
  HDC dc = canvas.Handle();
  EXPECT_EQ(canvas.Handle(), dc);
  EXPECT_EQ(canvas.Created, 1);
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 255));
  // A solid brush makes text backgrounds opaque in the brush colour.
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));

  // Taken away, the context is asked for again at the next use.
  canvas.SetHandle(nullptr);
  canvas.FillRect(RECT{0, 0, 1, 1});
  EXPECT_EQ(canvas.Created, 2);
  EXPECT_EQ(surface.Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(GraphicsCanvas, SystemColoursResolveToFixedValues) {
  const std::pair<TColor, COLORREF> cases[] = {
      {clBtnFace, RGB(240, 240, 240)},
      {clWindow, RGB(255, 255, 255)},
      {clWindowText, RGB(0, 0, 0)},
      {clHighlight, RGB(0, 120, 215)},
      {TColor(RGB(36, 58, 100)), RGB(36, 58, 100)},
  };
  for (const auto& [color, rgb] : cases) EXPECT_EQ(ColorToRGB(color), rgb) << std::hex << color;
}

}  // namespace

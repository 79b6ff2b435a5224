// The main window's layout: at its designed size, after a resize, and under
// a drag of the status bar's size grip down to the minimum height; and the
// colour of the bar's text.
#include <algorithm>
#include <cstdint>

#include <brix/vcl/Font.h>
#include <brix/windows/Window.h>

#include "DemoFixture.h"

namespace {

using Form1LayoutTest = DemoTest;

constexpr int kBarHeight = 22;
const RECT kProgressInBar{126, 3, 267, 20};

void ExpectDockedBar() {
  const int width = Form1->ClientWidth();
  const int height = Form1->ClientHeight();
  EXPECT_EQ(Form1->BrixStatusBar1->BoundsRect(), (RECT{0, height - kBarHeight, width, height}));
  EXPECT_EQ(Form1->VProgressBar1->BoundsRect(), kProgressInBar);
}

TEST_F(Form1LayoutTest, DesignedSizeCentredOnTheDesktop) {
  CreateAndShow();
  EXPECT_EQ(Form1->ClientWidth(), 432);
  EXPECT_EQ(Form1->ClientHeight(), 167);
  EXPECT_EQ(Form1->BrixStatusBar1->BoundsRect(), (RECT{0, 145, 432, 167}));
  EXPECT_EQ(Form1->VProgressBar1->BoundsRect(), kProgressInBar);

  RECT outer;
  GetWindowRect(Form1->Handle(), &outer);
  const int left = (GetSystemMetrics(SM_CXVIRTUALSCREEN) - 440) / 2;
  const int top = (GetSystemMetrics(SM_CYVIRTUALSCREEN) - 201) / 2;
  EXPECT_EQ(outer, (RECT{left, top, left + 440, top + 201}));

  char title[64] = {};
  GetWindowTextA(Form1->Handle(), title, sizeof title);
  EXPECT_STREQ(title, "TBrixStatusBar Example");
}

TEST_F(Form1LayoutTest, ResizeKeepsTheBarDockedAndTheHeightAtLeast56) {
  CreateAndShow();
  const struct {
    int Width, Height, ExpectedHeight;
  } sizes[] = {{700, 400, 400}, {300, 120, 120}, {500, 10, 56}};
  for (const auto& s : sizes) {
    Form1->SetBounds(Form1->Left(), Form1->Top(), s.Width, s.Height);
    EXPECT_EQ(Form1->Width(), s.Width);
    EXPECT_EQ(Form1->Height(), s.ExpectedHeight);
    ExpectDockedBar();
  }
}

TEST_F(Form1LayoutTest, GripDragResizesFromTheBottomRightCorner) {
  CreateAndShow();
  RECT before;
  GetWindowRect(Form1->Handle(), &before);
  POINT grip{Form1->BrixStatusBar1->Width() - 6, kBarHeight - 6};
  ClientToScreen(Form1->BrixStatusBar1->Handle(), &grip);

  Display->MovePointer(grip.x, grip.y);
  Display->PressButton(win::PointerButton::Left);
  Display->MovePointer(grip.x + 100, grip.y + 60);
  Display->ReleaseButton(win::PointerButton::Left);
  Application->ProcessMessages();

  RECT after;
  GetWindowRect(Form1->Handle(), &after);
  EXPECT_EQ(after, (RECT{before.left, before.top, before.right + 100, before.bottom + 60}));
  ExpectDockedBar();

  // Far above the window: the height stops at the minimum.
  Display->MovePointer(grip.x + 100, grip.y + 60);
  Display->PressButton(win::PointerButton::Left);
  Display->MovePointer(grip.x + 100, 0);
  Display->ReleaseButton(win::PointerButton::Left);
  Application->ProcessMessages();

  EXPECT_EQ(Form1->Height(), 56);
  EXPECT_EQ(Form1->Width(), 540);
  ExpectDockedBar();
}

}  // namespace

// The panels' text is drawn in the bar's own font colour, RGB(36, 58, 100),
// not the form's RGB(20, 46, 88). Over the bar's lighter background, a
// glyph's darkest pixels are its text colour (or just above it where no
// pixel is fully covered), and nothing is darker.
TEST_F(Form1LayoutTest, PanelTextUsesTheBarsFontColour) {
  CreateAndShow();
  ASSERT_EQ(Form1->BrixStatusBar1->Font()->Color(), TColor(RGB(36, 58, 100)));
  ASSERT_EQ(Form1->Font()->Color(), TColor(RGB(20, 46, 88)));
  const gfx::Surface& screen = Display->Find(Form1->Handle()->surface)->presented;
  const int text[3] = {36, 58, 100};
  // Panel 0's text "Panel1" and the clock text in panel 3.
  for (const RECT& area : {RECT{20, 145, 80, 167}, RECT{270, 145, 372, 167}}) {
    int darkest[3] = {255, 255, 255};
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const std::uint32_t p = screen.Pixel(x, y);
        const int rgb[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
        if (rgb[0] + rgb[1] + rgb[2] < darkest[0] + darkest[1] + darkest[2])
          std::copy(rgb, rgb + 3, darkest);
      }
    }
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(darkest[c], text[c]) << "darker than the bar's text colour at x " << area.left;
      EXPECT_LE(darkest[c], text[c] + 8) << "no glyph in the bar's text colour at x " << area.left;
    }
  }
}

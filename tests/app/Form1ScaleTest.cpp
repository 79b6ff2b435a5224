// The main window on screens of other densities: the same logical layout,
// its pixels those of 1x carried to the device by the scale (nearest
// neighbour at 2x), its text rendered anew at the device size, and the
// pointer's device pixels reaching the right panel and the grip.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <brix/graphics/Scale.h>
#include <brix/windows/Window.h>

#include "DemoFixture.h"

namespace {

struct Shot {
  gfx::Surface withText, withoutText;
};

// The ink of the texts: the pixels that differ when the texts are gone.
struct Ink {
  int top = 1 << 30, bottom = -1, right = -1, count = 0;
};

Ink InkOf(const Shot& s, const RECT& area) {
  Ink ink;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (s.withText.Pixel(x, y) != s.withoutText.Pixel(x, y)) {
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + 1);
        ink.right = std::max(ink.right, x + 1);
        ++ink.count;
      }
  return ink;
}

std::uint8_t Channel(std::uint32_t p, int c) { return std::uint8_t(p >> (8 * c)); }

class Form1ScaleTest : public DemoTest {
 protected:
  // The demo's client area at `scale`, with its texts and without them.
  Shot ShotAt(int scale) {
    Display->SetScale(scale);
    CreateAndShow();
    Shot s;
    s.withText = win::SnapshotWindow(Form1->Handle());
    TBrixStatusPanels* panels = Form1->BrixStatusBar1->Panels();
    for (int i = 0; i < panels->Count(); ++i) panels->Items(i)->SetText("");
    Application->ProcessMessages();
    s.withoutText = win::SnapshotWindow(Form1->Handle());
    return s;
  }
  void Close() {
    Application->DestroyComponents();
    Form1 = nullptr;
  }
  // Where the text of `panel` lies in the client area (the panel's box).
  RECT PanelInClient(int panel, int scale) {
    RECT r = Form1->BrixStatusBar1->PanelRect(panel);
    const RECT bar = Form1->BrixStatusBar1->BoundsRect();
    return gfx::ToDevice(
        RECT{r.left + bar.left, r.top + bar.top, r.right + bar.left, r.bottom + bar.top}, scale);
  }
};

}  // namespace

TEST_F(Form1ScaleTest, TheLayoutIsTheSameInLogicalPixelsAtEveryScale) {
  for (int scale : {120, 150, 180, 240, 360}) {
    SCOPED_TRACE(scale);
    Display->SetScale(scale);
    CreateAndShow();
    TBrixStatusBar* bar = Form1->BrixStatusBar1;
    EXPECT_EQ(Form1->ClientWidth(), 432);
    EXPECT_EQ(Form1->ClientHeight(), 167);
    EXPECT_EQ(bar->BoundsRect(), (RECT{0, 145, 432, 167}));
    EXPECT_EQ(Form1->VProgressBar1->BoundsRect(), (RECT{126, 3, 267, 20}));
    const RECT panels[] = {{2, 0, 82, 22}, {82, 0, 122, 22}, {122, 0, 272, 22}, {272, 0, 372, 22}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->PanelRect(i), panels[i]) << i;
    const gfx::Surface shot = win::SnapshotWindow(Form1->Handle());
    EXPECT_EQ((SIZE{shot.Width(), shot.Height()}), gfx::DeviceSize(SIZE{432, 167}, scale));
    const auto* screen = Display->Find(Form1->Handle()->surface);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->presented.Width(), shot.Width());
    Close();
  }
}

// At 2x every pixel outside the texts is its 1x pixel repeated 2 x 2; the
// texts are drawn anew, twice as tall, not enlarged.
TEST_F(Form1ScaleTest, AtTwiceTheDensityThePixelsAreThoseOf1xRepeatedAndTheTextIsRedrawn) {
  const Shot one = ShotAt(120);
  std::vector<RECT> texts1;
  for (int i = 0; i < 4; ++i) texts1.push_back(PanelInClient(i, 120));
  Close();
  const Shot two = ShotAt(240);
  ASSERT_EQ(two.withoutText.Width(), 864);
  ASSERT_EQ(two.withoutText.Height(), 334);
  int wrong = 0;
  for (int y = 0; y < 334; ++y)
    for (int x = 0; x < 864; ++x)
      wrong += two.withoutText.Pixel(x, y) != one.withoutText.Pixel(x / 2, y / 2);
  EXPECT_EQ(wrong, 0) << "pixels without text that are not 1x repeated";

  for (int panel : {0, 3}) {  // "Panel1" and the clock
    SCOPED_TRACE(panel);
    const Ink ink1 = InkOf(one, texts1[std::size_t(panel)]);
    const Ink ink2 = InkOf(two, PanelInClient(panel, 240));
    ASSERT_GT(ink1.count, 0);
    const int h1 = ink1.bottom - ink1.top, h2 = ink2.bottom - ink2.top;
    EXPECT_NEAR(h2, 2 * h1, 2) << "glyph heights at 1x " << h1 << ", at 2x " << h2;
    if (panel == 3) {  // right-aligned: it ends where it does at 1x, whole
      EXPECT_NEAR(ink2.right, 2 * ink1.right, 4);
    }
    // Rendered at the device size, not enlarged: some 2 x 2 block of the
    // text is not one colour.
    int mixed = 0;
    const RECT r = PanelInClient(panel, 240);
    for (int y = r.top; y + 1 < r.bottom; y += 2)
      for (int x = r.left; x + 1 < r.right; x += 2) {
        const std::uint32_t p = two.withText.Pixel(x, y);
        mixed += p != two.withText.Pixel(x + 1, y) || p != two.withText.Pixel(x, y + 1) ||
                 p != two.withText.Pixel(x + 1, y + 1);
      }
    EXPECT_GT(mixed, 0);
  }
}

// At 1.5x images are repeated to 2x and averaged down: every device pixel
// lies within the colours of the logical pixels around it, so no slice
// leaves a seam (a pixel of the fresh buffer's white, or of another part).
TEST_F(Form1ScaleTest, AtOneAndAHalfEveryPixelLiesWithinItsLogicalNeighbours) {
  const Shot one = ShotAt(120);
  Close();
  const Shot half = ShotAt(180);
  ASSERT_EQ(half.withoutText.Width(), 648);
  int outside = 0;
  for (int y = 0; y < half.withoutText.Height(); ++y)
    for (int x = 0; x < half.withoutText.Width(); ++x) {
      const int lx = gfx::ToLogical(x, 180), ly = gfx::ToLogical(y, 180);
      const std::uint32_t p = half.withoutText.Pixel(x, y);
      for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(lx + dx, 0, 431), ny = std::clamp(ly + dy, 0, 166);
            lo = std::min<int>(lo, Channel(one.withoutText.Pixel(nx, ny), c));
            hi = std::max<int>(hi, Channel(one.withoutText.Pixel(nx, ny), c));
          }
        const int v = Channel(p, c);
        // One step of rounding: an averaged image blended over the
        // background rounds once where the 1x pixels rounded each.
        outside += v < lo - 1 || v > hi + 1;
      }
    }
  EXPECT_EQ(outside, 0);
}

// The pointer's device pixels, converted as a display converts them, land on
// the panel and the grip drawn under them.
TEST_F(Form1ScaleTest, ADevicePixelOfThePointerFindsThePanelAndTheGripDrawnThere) {
  struct Probe {
    int logicalX, logicalY;  // in the bar
    int panel;               // PanelAt there
    bool overGrip;
  };
  const Probe probes[] = {{2, 5, 0},    {81, 5, 0},          {82, 5, 1},         {271, 10, 2},
                          {300, 10, 3}, {420, 15, -1, true}, {431, 21, -1, true}};
  for (int scale : {120, 150, 180, 240}) {
    SCOPED_TRACE(scale);
    Display->SetScale(scale);
    CreateAndShow();
    TBrixStatusBar* bar = Form1->BrixStatusBar1;
    POINT barInClient{0, 0};
    MapWindowPoints(bar->Handle(), Form1->Handle(), &barInClient, 1);
    for (const Probe& p : probes) {
      SCOPED_TRACE(std::to_string(p.logicalX) + "," + std::to_string(p.logicalY));
      // Both device pixels at the ends of the logical pixel.
      for (int end = 0; end < 2; ++end) {
        const int lx = barInClient.x + p.logicalX, ly = barInClient.y + p.logicalY;
        const int dx = end ? gfx::ToDevice(lx + 1, scale) - 1 : gfx::ToDevice(lx, scale);
        const int dy = end ? gfx::ToDevice(ly + 1, scale) - 1 : gfx::ToDevice(ly, scale);
        Display->MovePointerToDevicePixel(Form1->Handle()->surface, dx, dy);
        Application->ProcessMessages();
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(bar->Handle(), &at);
        EXPECT_EQ(at, (POINT{p.logicalX, p.logicalY}));
        EXPECT_EQ(bar->PanelAt(at.x), p.panel);
        EXPECT_EQ(bar->OverGrip(), p.overGrip);
      }
    }
    Close();
  }
}

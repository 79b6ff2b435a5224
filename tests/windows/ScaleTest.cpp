// A top-level window's device scale: the back buffer in device pixels, the
// logical sizes unchanged, a change of scale repainting everything.
#include "WindowFixture.h"

using namespace testwin;

class ScaleTest : public WindowTest {
 protected:
  // A shown 200 x 100 client area at (10, 20) on the screen, no frame, that
  // paints itself in the class colour.
  HWND Shown() {
    HWND w = TopLevel(kFilled, {10, 20, 210, 120}, WS_POPUP);
    ShowWindow(w, SW_SHOW);
    Pump();
    return w;
  }
  int ScaleOfPaint(HWND w) {
    int seen = 0;
    CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg != WM_PAINT || h != w) return std::nullopt;
      PAINTSTRUCT ps;
      seen = BeginPaint(h, &ps)->Scale();
      EndPaint(h, &ps);
      return 0;
    };
    InvalidateRect(w, nullptr, TRUE);
    Pump();
    CurrentHook() = nullptr;
    return seen;
  }
};

TEST_F(ScaleTest, TheBackBufferIsInDevicePixelsAndFollowsAChangeOfScale) {
  struct Step {
    int scale;
    SIZE device;
  };
  display->SetScale(240);  // before the window: its surface starts at 2x
  HWND w = Shown();
  for (Step step : {Step{240, {400, 200}}, Step{180, {300, 150}}, Step{150, {250, 125}},
                    Step{120, {200, 100}}, Step{360, {600, 300}}}) {
    SCOPED_TRACE(step.scale);
    display->SetScale(step.scale);
    Pump();
    EXPECT_EQ(w->scale, step.scale);
    EXPECT_EQ((SIZE{w->back.Width(), w->back.Height()}), step.device);
    EXPECT_EQ((SIZE{Screen(w).presented.Width(), Screen(w).presented.Height()}), step.device);
    EXPECT_EQ(Screen(w).presented.Pixel(step.device.cx - 1, step.device.cy - 1),
              gfx::FromColorRef(kFill));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client, (RECT{0, 0, 200, 100}));
    EXPECT_EQ(Screen(w).clientRect, (RECT{10, 20, 210, 120}));
    EXPECT_EQ(ScaleOfPaint(w), step.scale);
    HDC dc = GetDC(w);
    EXPECT_EQ(dc->Scale(), step.scale);
    ReleaseDC(w, dc);
  }
}

TEST_F(ScaleTest, ADevicePixelOfThePointerArrivesAsTheLogicalPixelDrawnThere) {
  display->SetScale(150);
  HWND w = Shown();
  std::vector<POINT> seen;
  CurrentHook() = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEMOVE) seen.push_back({short(LOWORD(lp)), short(HIWORD(lp))});
    return std::nullopt;
  };
  // At 1.25x logical 1 covers device 1 and 2, logical 2 device 3.
  for (POINT device : {POINT{1, 2}, POINT{3, 4}, POINT{249, 124}})
    display->MovePointerToDevicePixel(SurfaceOf(w), device.x, device.y);
  Pump();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], (POINT{1, 1}));
  EXPECT_EQ(seen[1], (POINT{2, 3}));
  EXPECT_EQ(seen[2], (POINT{199, 99}));
}

// The paint cycle: erase step, update regions, clipping against children,
// synchronous updates and presenting from the back buffer.
#include "WindowFixture.h"

using namespace testwin;

namespace {

// Checks when windows are asked to erase and paint, which pixels their drawing may touch and when
// the result reaches the screen. The tests show a window, mark parts of it invalid and run the
// paint through Pump or at once through UpdateWindow or RedrawWindow, with hooks that fill in a
// solid colour or record what BeginPaint reports. Results are read in two places:
// win::SnapshotWindow gives what has been drawn for a window, and Screen(w).presented what has
// been shown. The two can differ while a child's paint is still pending.
constexpr std::uint32_t kRedPixel = gfx::FromColorRef(kFill);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Paints the whole client area of `hwnd` in `color` on WM_PAINT.
std::optional<LRESULT> PaintSolid(HWND hwnd, COLORREF color) {
  PAINTSTRUCT ps;
  // BeginPaint clips the DC to the update region and marks that region valid. So the fill below
  // may cover the whole client area and still change only invalid pixels, and WM_PAINT does not
  // come again for the same region.
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillSolidRect(dc, &r, color);
  EndPaint(hwnd, &ps);
  // A value, unlike nullopt, tells the hook's caller that the message is handled.
  return 0;
}

}  // namespace

class PaintTest : public WindowTest {
 protected:
  // A shown 200 x 100 client area at (0, 0) on the screen, no frame.
  HWND Shown(const char* cls, DWORD style = WS_POPUP) {
    HWND w = TopLevel(cls, {0, 0, 200, 100}, style);
    ShowWindow(w, SW_SHOW);
    return w;
  }
};

TEST_F(PaintTest, DefaultEraseFillsWithTheClassBackground) {
  HWND w = Shown(kFilled);
  Pump();
  EXPECT_EQ(win::SnapshotWindow(w).Pixel(199, 99), kRedPixel);
  EXPECT_EQ(Screen(w).presented.Pixel(0, 0), kRedPixel);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(PaintTest, EraseAnswerDecidesFErase) {
  struct Case {
    const char* cls;
    std::optional<LRESULT> eraseAnswer;  // nullopt: the default handling
    bool expectErasePending;
  };
  // fErase stays set when nobody erased. By default that depends on the class having a background;
  // an explicit answer overrides this both ways, so 0 leaves the erase pending for kFilled and 1
  // settles it for kPlain.
  for (Case c : {Case{kFilled, std::nullopt, false}, Case{kPlain, std::nullopt, true},
                 Case{kFilled, 0, true}, Case{kPlain, 1, false}}) {
    SCOPED_TRACE(std::string(c.cls) + " answer " +
                 (c.eraseAnswer ? std::to_string(*c.eraseAnswer) : "default"));
    HWND w = Shown(c.cls);
    std::optional<BOOL> fErase;
    int erases = 0;
    CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_ERASEBKGND) {
        ++erases;
        return c.eraseAnswer;
      }
      if (msg != WM_PAINT) return std::nullopt;
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      fErase = ps.fErase;
      EndPaint(h, &ps);
      return 0;
    };
    // The freshly shown window is wholly invalid, so this runs its first erase and paint without a
    // pump.
    UpdateWindow(w);
    EXPECT_EQ(erases, 1);
    ASSERT_TRUE(fErase.has_value());
    EXPECT_EQ(*fErase != 0, c.expectErasePending);
    // Invalidated without erasing: no erase message and nothing pending.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(erases, 1);
    // The second paint has overwritten fErase. It is clear even in the cases where the first paint
    // left the erase pending, so that state is not carried over.
    EXPECT_FALSE(*fErase);
    // The hook refers to locals of this iteration, so it has to go before they do and before
    // DestroyWindow sends further messages.
    CurrentHook() = nullptr;
    DestroyWindow(w);
  }
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  HWND w = Shown(kPlain);
  // Uses up the first paint; otherwise the UpdateWindow below would find the window invalid and
  // send WM_PAINT.
  Pump();
  Log().clear();
  UpdateWindow(w);
  EXPECT_TRUE(MessagesTo(w, {WM_PAINT}).empty());
  RECT r{10, 10, 20, 20};
  InvalidateRect(w, &r, FALSE);
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_EQ(update, r);
  UpdateWindow(w);
  EXPECT_EQ(MessagesTo(w, {WM_PAINT}).size(), 1u);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(PaintTest, PaintIsClippedToTheUpdateRegionAndKeepsOtherPixels) {
  HWND w = Shown(kPlain);
  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    return msg == WM_PAINT ? PaintSolid(h, kBlue) : std::nullopt;
  };
  Pump();
  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    return msg == WM_PAINT ? PaintSolid(h, kGreen) : std::nullopt;
  };
  RECT r{10, 20, 30, 40};
  // Right and bottom are exclusive: (29, 39) is the last pixel to turn green, while (30, 39) and
  // (9, 20), just outside, keep the blue of the first paint.
  InvalidateRect(w, &r, TRUE);
  Pump();
  const gfx::Surface& screen = Screen(w).presented;
  EXPECT_EQ(screen.Pixel(10, 20), gfx::FromColorRef(kGreen));
  EXPECT_EQ(screen.Pixel(29, 39), gfx::FromColorRef(kGreen));
  EXPECT_EQ(screen.Pixel(30, 39), gfx::FromColorRef(kBlue));
  EXPECT_EQ(screen.Pixel(9, 20), gfx::FromColorRef(kBlue));
}

// A parent without WS_CLIPCHILDREN paints over its child; the child is
// invalidated with it and paints after it, and the screen never shows the
// parent's drawing where the child is.
TEST_F(PaintTest, ChildOfAnUnclippedParentIsRepaintedAfterIt) {
  HWND top = Shown(kPlain);
  HWND child = Child(top, {50, 20, 80, 40});
  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    return PaintSolid(h, h == child ? kGreen : kBlue);
  };
  Pump();
  Log().clear();
  InvalidateRect(top, nullptr, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
  // Paints `top` alone. The child's own WM_PAINT waits for the pump, which leaves a moment to look
  // at the state in between.
  UpdateWindow(top);
  // The parent's blue has gone over the child in the drawn content, while the screen keeps the
  // child's green from the first pump. Presenting that area now would make the child flicker.
  EXPECT_EQ(win::SnapshotWindow(child).Pixel(0, 0), gfx::FromColorRef(kBlue));
  EXPECT_EQ(Screen(top).presented.Pixel(50, 20), gfx::FromColorRef(kGreen));  // not yet shown
  Pump();
  EXPECT_EQ(win::SnapshotWindow(child).Pixel(0, 0), gfx::FromColorRef(kGreen));
  EXPECT_EQ(Screen(top).presented.Pixel(50, 20), gfx::FromColorRef(kGreen));
  std::vector<HWND> painted;
  for (const Logged& l : Log())
    if (l.msg == WM_PAINT) painted.push_back(l.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{top, child}));
}

TEST_F(PaintTest, ClipChildrenKeepsTheParentOffItsChildren) {
  HWND top = Shown(kPlain, WS_POPUP | WS_CLIPCHILDREN);
  HWND child = Child(top, {50, 20, 80, 40});
  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_PAINT) return std::nullopt;
    return PaintSolid(h, h == child ? kGreen : kBlue);
  };
  Pump();
  InvalidateRect(top, nullptr, FALSE);
  RECT update;
  // With WS_CLIPCHILDREN, invalidating the parent leaves the child valid, so its green has to
  // survive the parent's paint without a repaint.
  EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
  UpdateWindow(top);
  EXPECT_EQ(win::SnapshotWindow(child).Pixel(0, 0), gfx::FromColorRef(kGreen));
  // The pixel just left of the child, which starts at x = 50: the parent did paint, right up to
  // the child's edge.
  EXPECT_EQ(win::SnapshotWindow(top).Pixel(49, 20), gfx::FromColorRef(kBlue));
}

TEST_F(PaintTest, ClipSiblingsKeepsALowerSiblingOffAHigherOne) {
  HWND top = Shown(kPlain);
  HWND lower = Child(top, {0, 0, 100, 100}, kPlain, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  HWND upper = Child(top, {50, 0, 150, 100}, kPlain, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
  Pump();
  HDC dc = GetDC(lower);
  RECT all{0, 0, 100, 100};
  FillSolidRect(dc, &all, kBlue);
  ReleaseDC(lower, dc);
  dc = GetDC(upper);
  // The clip is in the top-level window's coordinates, where `upper` starts at x = 50; in its own
  // client coordinates 49 would be inside.
  EXPECT_FALSE(dc->Clip().Contains(49, 10));
  ReleaseDC(upper, dc);
  // The fill spans x = 0 to 99 of `lower`, but `upper` covers it from 50 on, so 49 is the last
  // blue pixel.
  EXPECT_EQ(Screen(top).presented.Pixel(49, 10), gfx::FromColorRef(kBlue));
  EXPECT_NE(Screen(top).presented.Pixel(50, 10), gfx::FromColorRef(kBlue));
}

TEST_F(PaintTest, ResizingWithRedrawClassesInvalidatesEverything) {
  for (const char* cls : {kPlain, kRedraw}) {
    SCOPED_TRACE(cls);
    HWND w = Shown(cls);
    Pump();
    SetWindowPos(w, nullptr, 0, 0, 250, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT update;
    GetUpdateRect(w, &update, FALSE);
    // Growing from 200 to 250 pixels exposes a strip 50 wide. An ordinary class has only that
    // strip invalidated, the redraw class its whole client area.
    RECT expected = cls == kRedraw ? RECT{0, 0, 250, 100} : RECT{200, 0, 250, 100};
    EXPECT_EQ(update, expected);
    DestroyWindow(w);
  }
}

TEST_F(PaintTest, GetDcDrawsOutsideAPaintAndPresentsOnRelease) {
  HWND w = Shown(kPlain);
  Pump();
  int presents = Screen(w).presentCount;
  HDC dc = GetDC(w);
  ASSERT_NE(dc, nullptr);
  RECT r{0, 0, 300, 300};  // clipped to the client area
  FillSolidRect(dc, &r, kGreen);
  // Drawing through the DC does not reach the screen by itself; ReleaseDC presents it, once
  // however much was drawn.
  EXPECT_EQ(Screen(w).presentCount, presents);
  ReleaseDC(w, dc);
  EXPECT_EQ(Screen(w).presentCount, presents + 1);
  EXPECT_EQ(Screen(w).presented.Pixel(199, 99), gfx::FromColorRef(kGreen));
}

TEST_F(PaintTest, RedrawWindowUpdatesNowWithAllChildren) {
  HWND top = Shown(kPlain, WS_POPUP | WS_CLIPCHILDREN);
  HWND child = Child(top, {50, 20, 80, 40});
  HWND grandchild = Child(child, {0, 0, 10, 10});
  Pump();
  Log().clear();
  // `top` clips its children, so without RDW_ALLCHILDREN they would not be invalidated. The flag
  // reaches the grandchild too, and each parent paints before its own child.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::vector<HWND> painted;
  for (const Logged& l : Log())
    if (l.msg == WM_PAINT) painted.push_back(l.hwnd);
  EXPECT_EQ(painted, (std::vector<HWND>{top, child, grandchild}));
  EXPECT_EQ(MessagesTo(child, {WM_ERASEBKGND}).size(), 1u);

  Log().clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // the children keep theirs
  EXPECT_EQ(MessagesTo(top, {WM_PAINT}).size(), 1u);
  EXPECT_TRUE(MessagesTo(child, {WM_PAINT}).empty());
  // Without RDW_ERASE the region is invalidated for painting only, so no erase message is sent.
  EXPECT_TRUE(MessagesTo(top, {WM_ERASEBKGND}).empty());
}

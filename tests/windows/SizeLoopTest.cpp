// The size command's modal loop, driven by injected pointer input.
#include <brix/windows/SizeLoop.h>

#include "WindowFixture.h"

using namespace testwin;

namespace {

MINMAXINFO Limits(int minW, int minH, int maxW, int maxH) {
  MINMAXINFO m;
  m.ptMinTrackSize = {minW, minH};
  m.ptMaxTrackSize = {maxW, maxH};
  return m;
}

}  // namespace

TEST(SizeTrack, EachEdgeMovesItsSidesWithinTheLimits) {
  RECT start{100, 100, 300, 200};
  MINMAXINFO m = Limits(50, 56, 400, 300);
  struct Case {
    int edge;
    POINT delta;
    RECT expected;
  };
  for (Case c : {Case{WMSZ_BOTTOMRIGHT, {10, 20}, {100, 100, 310, 220}},
                 Case{WMSZ_BOTTOMRIGHT, {-500, -500}, {100, 100, 150, 156}},
                 Case{WMSZ_BOTTOMRIGHT, {500, 500}, {100, 100, 500, 400}},
                 Case{WMSZ_TOPLEFT, {10, 20}, {110, 120, 300, 200}},
                 Case{WMSZ_TOPLEFT, {190, 90}, {250, 144, 300, 200}},
                 Case{WMSZ_LEFT, {-10, 99}, {90, 100, 300, 200}},
                 Case{WMSZ_TOP, {99, -10}, {100, 90, 300, 200}},
                 Case{WMSZ_BOTTOMLEFT, {5, 5}, {105, 100, 300, 205}},
                 Case{WMSZ_TOPRIGHT, {5, 5}, {100, 105, 305, 200}}}) {
    SCOPED_TRACE(c.edge);
    EXPECT_EQ(win::SizeLoop::Track(start, c.edge, c.delta, m), c.expected);
  }
}

class SizeLoopTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A main window with a "grip" child in its bottom-right corner whose left
    // press starts the size command, the way the status bar does.
    main = TopLevel(kFilled, {100, 100, 540, 301});
    ShowWindow(main, SW_SHOW);
    grip = Child(main, {400, 140, 432, 167});
    CurrentHook() = [this](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
      if (h == main && msg == WM_GETMINMAXINFO) {
        reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.y = 56;
        return 0;
      }
      if (h == grip && msg == WM_LBUTTONDOWN) {
        ReleaseCapture();
        SendMessageA(main, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
        returnedAt = Log().size();
        RECT r;
        GetWindowRect(main, &r);
        sizeOnReturn = {r.Width(), r.Height()};
        return 0;
      }
      return std::nullopt;
    };
    Pump();
    Log().clear();
  }

  // Screen position of the grip's pixel (10, 10).
  POINT GripPoint() {
    POINT p{10, 10};
    ClientToScreen(grip, &p);
    return p;
  }

  std::size_t IndexOf(HWND h, UINT msg) const {
    for (std::size_t i = 0; i < Log().size(); ++i)
      if (Log()[i].hwnd == h && Log()[i].msg == msg) return i;
    return SIZE_MAX;
  }

  HWND main = nullptr, grip = nullptr;
  std::size_t returnedAt = 0;
  SIZE sizeOnReturn;
};

TEST_F(SizeLoopTest, FollowsThePointerUntilReleaseWithinTheLimits) {
  POINT p = GripPoint();
  SetTimer(main, 1, 100, nullptr);
  display->MovePointer(p.x, p.y);
  display->PressButton(win::PointerButton::Left);
  display->MovePointer(p.x + 50, p.y + 30);
  display->InjectDelay(150);  // a timer tick falls inside the loop
  display->MovePointer(p.x - 600, p.y - 600);
  display->ReleaseButton(win::PointerButton::Left);
  display->MovePointer(p.x, p.y);  // after the loop
  Pump();

  std::size_t enter = IndexOf(main, WM_ENTERSIZEMOVE), exit = IndexOf(main, WM_EXITSIZEMOVE);
  ASSERT_NE(enter, SIZE_MAX);
  ASSERT_NE(exit, SIZE_MAX);
  EXPECT_LT(exit, returnedAt);
  std::vector<LPARAM> sizes;
  bool timerInside = false, paintInside = false;
  for (std::size_t i = enter; i < exit; ++i) {
    const Logged& l = Log()[i];
    if (l.hwnd == main && l.msg == WM_SIZE) sizes.push_back(l.lParam);
    timerInside |= l.msg == WM_TIMER;
    paintInside |= l.msg == WM_PAINT;
  }
  // Client sizes: 432 x 167 grown by (50, 30), then the minimum: 136 x 56 outer.
  EXPECT_EQ(sizes, (std::vector<LPARAM>{MAKELPARAM(482, 197), MAKELPARAM(128, 22)}));
  EXPECT_TRUE(timerInside);
  EXPECT_TRUE(paintInside);
  EXPECT_EQ(sizeOnReturn, (SIZE{136, 56}));
  EXPECT_EQ(Screen(main).clientRect.Height(), 22);
  EXPECT_EQ(Screen(main).minClient.cy, 22);  // the limits reach the display too
  EXPECT_EQ(display->GrabbedSurface(), 0u);
}

TEST_F(SizeLoopTest, EscapeCancelsAndRestoresTheSize) {
  POINT p = GripPoint();
  display->MovePointer(p.x, p.y);
  display->PressButton(win::PointerButton::Left);
  display->MovePointer(p.x + 50, p.y + 30);
  display->TypeKey(VK_ESCAPE, 0x1B);
  Pump();
  EXPECT_EQ(sizeOnReturn, (SIZE{440, 201}));
}

TEST_F(SizeLoopTest, DoesNothingForAMaximisedWindow) {
  ShowWindow(main, SW_SHOWMAXIMIZED);
  Pump();
  Log().clear();
  SendMessageA(main, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
  EXPECT_EQ(IndexOf(main, WM_ENTERSIZEMOVE), SIZE_MAX);
}

// A panel-like child of the main window with its own grip: the size command
// goes to the panel, which is sized within the main window's client area.
class ChildSizeLoopTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    main = TopLevel(kFilled, {100, 100, 540, 301});  // client 432 x 167
    ShowWindow(main, SW_SHOW);
    panel = Child(main, kPanelRect, kFilled);
    grip = Child(panel, {180, 80, 200, 100});
    CurrentHook() = [this](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
      if (h == panel && msg == WM_GETMINMAXINFO) {
        auto* m = reinterpret_cast<MINMAXINFO*>(lp);
        offered = *m;
        m->ptMinTrackSize = {40, 24};
        return 0;
      }
      if (h == panel && msg == WM_SIZE) grabDuringSize = display->GrabbedSurface();
      if (h == grip && msg == WM_LBUTTONDOWN) {
        ReleaseCapture();
        SendMessageA(panel, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
        returnedAt = Log().size();
        GetWindowRect(panel, &rectOnReturn);
        ScreenToClient(main, reinterpret_cast<POINT*>(&rectOnReturn.left));
        ScreenToClient(main, reinterpret_cast<POINT*>(&rectOnReturn.right));
        return 0;
      }
      return std::nullopt;
    };
    Pump();
    Log().clear();
  }

  // Presses the grip at its pixel (10, 10), which is the panel's (190, 90).
  POINT PressGrip() {
    POINT p{10, 10};
    ClientToScreen(grip, &p);
    display->MovePointer(p.x, p.y);
    display->PressButton(win::PointerButton::Left);
    return p;
  }

  std::vector<UINT> Sequence(HWND h) const {
    return MessagesTo(h, {WM_ENTERSIZEMOVE, WM_SIZE, WM_EXITSIZEMOVE});
  }

  static constexpr RECT kPanelRect{10, 10, 210, 110};
  HWND main = nullptr, panel = nullptr, grip = nullptr;
  std::size_t returnedAt = 0;
  RECT rectOnReturn;
  MINMAXINFO offered;
  win::SurfaceId grabDuringSize = 0;
};

TEST_F(ChildSizeLoopTest, FollowsThePointerWithinTheParentAndTheLimits) {
  SetTimer(main, 1, 100, nullptr);
  const POINT p = PressGrip();
  display->MovePointer(p.x + 50, p.y + 30);
  display->InjectDelay(150);  // a timer tick falls inside the loop
  // Far out of the main window: the pointer counts as held at the last pixel
  // of its client area, (431, 166), which is 231 x 66 from where it began.
  display->MovePointer(p.x + 900, p.y + 900);
  display->MovePointer(p.x - 900, p.y - 900);  // up to the panel's minimum
  display->MovePointer(p.x + 20, p.y + 10);
  display->ReleaseButton(win::PointerButton::Left);
  display->MovePointer(p.x, p.y);  // after the loop
  Pump();

  std::vector<LPARAM> sizes;
  bool timerInside = false, paintInside = false, mainSized = false;
  bool inside = false;
  for (const Logged& l : Log()) {
    if (l.hwnd == panel && l.msg == WM_ENTERSIZEMOVE) inside = true;
    if (l.hwnd == panel && l.msg == WM_EXITSIZEMOVE) inside = false;
    if (!inside) continue;
    if (l.hwnd == panel && l.msg == WM_SIZE) sizes.push_back(l.lParam);
    mainSized |= l.hwnd == main && l.msg == WM_SIZE;
    timerInside |= l.msg == WM_TIMER;
    paintInside |= l.msg == WM_PAINT;
  }
  EXPECT_EQ(Sequence(main), std::vector<UINT>{});
  ASSERT_FALSE(Sequence(panel).empty());
  EXPECT_EQ(Sequence(panel).front(), UINT(WM_ENTERSIZEMOVE));
  EXPECT_EQ(Sequence(panel).back(), UINT(WM_EXITSIZEMOVE));
  EXPECT_EQ(sizes, (std::vector<LPARAM>{MAKELPARAM(250, 130), MAKELPARAM(431, 166),
                                        MAKELPARAM(40, 24), MAKELPARAM(220, 110)}));
  std::size_t exit = 0;
  for (std::size_t i = 0; i < Log().size(); ++i)
    if (Log()[i].hwnd == panel && Log()[i].msg == WM_EXITSIZEMOVE) exit = i;
  EXPECT_LT(exit, returnedAt);  // the command returned once the drag was over
  EXPECT_EQ(rectOnReturn, (RECT{10, 10, 230, 120}));
  EXPECT_TRUE(timerInside);
  EXPECT_TRUE(paintInside);
  EXPECT_FALSE(mainSized);
  // The top-level's surface held the pointer; no window manager was asked.
  EXPECT_EQ(grabDuringSize, SurfaceOf(main));
  EXPECT_EQ(display->GrabbedSurface(), 0u);
  EXPECT_EQ(display->SystemResizeRequests(), 0);
  // The limits a child starts from are its parent's, not the screen's.
  EXPECT_EQ(offered.ptMaxSize, (POINT{432, 167}));
  EXPECT_EQ(offered.ptMaxPosition, (POINT{0, 0}));
  EXPECT_EQ(offered.ptMinTrackSize, (POINT{0, 0}));
  EXPECT_EQ(offered.ptMaxTrackSize, (POINT{32767, 32767}));
}

TEST_F(ChildSizeLoopTest, EscapeRestoresThePanel) {
  const POINT p = PressGrip();
  display->MovePointer(p.x + 50, p.y + 30);
  display->TypeKey(VK_ESCAPE, 0x1B);
  Pump();
  EXPECT_EQ(rectOnReturn, kPanelRect);
  EXPECT_EQ(Sequence(panel),
            (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_SIZE, WM_SIZE, WM_EXITSIZEMOVE}));
  EXPECT_EQ(display->GrabbedSurface(), 0u);
}

TEST_F(SizeLoopTest, SystemCommandsMaximiseRestoreAndClose) {
  SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(main));
  SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(main));
  SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(main));
}

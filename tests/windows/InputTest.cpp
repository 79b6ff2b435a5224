// Pointer routing, capture, double clicks and the cursor.
#include "WindowFixture.h"

using namespace testwin;

// Injects pointer moves, clicks and delays into the fixture's display and checks which windows the
// resulting messages reach. SetUp builds a frameless 300 x 200 top-level window at the screen's
// origin with two 100 x 100 children side by side, `left` of the filled class and `right` of the
// plain one. The tests inject input, call Pump to have it handled, then read the shared log
// through Mouse or MessagesTo. Hooks take the place of the window procedure where a test needs
// capture or a cursor answer, and nullopt leaves the message to the normal handling.
class InputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top = TopLevel(kPlain, {0, 0, 300, 200}, WS_POPUP);
    ShowWindow(top, SW_SHOW);
    left = Child(top, {0, 0, 100, 100}, kFilled);
    right = Child(top, {100, 0, 200, 100}, kPlain);
    Pump();
    // Drops what creation and the first paint logged, so that indexes and counts in the tests
    // start at their own input.
    Log().clear();
  }

  std::vector<Logged> Mouse() const {
    std::vector<Logged> out;
    // Keeps log order. WM_SETCURSOR and WM_CAPTURECHANGED lie outside this range, so they never
    // shift the indexes.
    for (const Logged& l : Log())
      if (l.msg >= WM_MOUSEFIRST && l.msg <= WM_MOUSELAST) out.push_back(l);
    return out;
  }

  HWND top = nullptr, left = nullptr, right = nullptr;
};

TEST_F(InputTest, PointerGoesToTheDeepestEnabledWindowInClientCoordinates) {
  HWND inner = Child(right, {10, 10, 30, 30});
  // `inner` starts at 100 + 10 = 110 across and 10 down, so screen (115, 20) is (5, 10) in its
  // client area.
  display->MovePointer(115, 20);
  display->PressButton(win::PointerButton::Left);
  Pump();
  auto m = Mouse();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].hwnd, inner);
  EXPECT_EQ(m[0].lParam, MAKELPARAM(5, 10));
  EXPECT_EQ(m[1].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(m[1].wParam & MK_LBUTTON, MK_LBUTTON);

  // A disabled child is passed over and the window beneath it, here its parent, gets the move.
  EnableWindow(inner, FALSE);
  Log().clear();
  display->MovePointer(116, 20);
  Pump();
  ASSERT_EQ(Mouse().size(), 1u);
  EXPECT_EQ(Mouse()[0].hwnd, right);
}

TEST_F(InputTest, CaptureGetsEveryPointerMessageEvenOutside) {
  CurrentHook() = [](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // All five inputs are injected before the pump, so the target has to be chosen as each one is
    // handled, after this hook has taken or released the capture.
    if (msg == WM_LBUTTONDOWN) SetCapture(h);
    if (msg == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  };
  display->MovePointer(10, 10);
  display->PressButton(win::PointerButton::Left);
  display->MovePointer(150, 50);  // over `right`
  display->ReleaseButton(win::PointerButton::Left);
  display->MovePointer(151, 50);
  Pump();
  auto m = Mouse();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[2].hwnd, left);
  // `left` shares its origin with the screen, so the captured move keeps its numbers although x =
  // 150 is beyond its width of 100.
  EXPECT_EQ(m[2].lParam, MAKELPARAM(150, 50));
  EXPECT_EQ(m[3].hwnd, left);
  EXPECT_EQ(m[3].msg, WM_LBUTTONUP);
  EXPECT_EQ(m[4].hwnd, right);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(MessagesTo(left, {WM_CAPTURECHANGED}).size(), 1u);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTimeAndDistance) {
  struct Case {
    const char* name;
    int x;
    int secondDx;
    std::uint64_t delay;
    bool expectDouble;
  };
  // x = 10 hits `left` and x = 150 hits `right`. The limits are inclusive: 2 pixels and a delay of
  // 500 still pair, 3 pixels or 501 do not.
  for (Case c :
       {Case{"double-click class", 10, 0, 100, true}, Case{"within two pixels", 10, 2, 500, true},
        Case{"too far apart", 10, 3, 100, false}, Case{"too slow", 10, 0, 501, false},
        Case{"class without CS_DBLCLKS", 150, 0, 100, false}}) {
    SCOPED_TRACE(c.name);
    Log().clear();
    display->InjectDelay(1000);  // nothing pairs with the previous case
    display->Click(c.x, 10);
    display->InjectDelay(c.delay);
    display->Click(c.x + c.secondDx, 10);
    Pump();
    std::vector<UINT> msgs;
    for (const Logged& l : Mouse())
      if (l.msg != WM_MOUSEMOVE) msgs.push_back(l.msg);
    UINT second = c.expectDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    // The double click replaces the second WM_LBUTTONDOWN instead of following it, so there are
    // four messages either way.
    EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, second, WM_LBUTTONUP}));
  }
}

TEST_F(InputTest, SetCursorAsksTheParentFirstThenUsesTheClassCursor) {
  display->MovePointer(10, 10);  // `left`: its class has the arrow
  Pump();
  EXPECT_EQ(Screen(top).cursor, win::CursorKind::Arrow);
  EXPECT_EQ(MessagesTo(top, {WM_SETCURSOR}).size(), 1u);  // asked by the default handling

  CurrentHook() = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_SETCURSOR && h == top) {
      EXPECT_EQ(LOWORD(std::uintptr_t(lp)), HTCLIENT);
      EXPECT_EQ(HIWORD(std::uintptr_t(lp)), WM_MOUSEMOVE);
      SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
      // TRUE from the parent ends the search, so the arrow of the class of `left` does not replace
      // this cursor.
      return TRUE;
    }
    return std::nullopt;
  };
  display->MovePointer(11, 10);
  Pump();
  EXPECT_EQ(Screen(top).cursor, win::CursorKind::SizeNWSE);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST_F(InputTest, DisabledTopLevelGetsNoPointerInput) {
  EnableWindow(top, FALSE);
  // The point is over `left`, which is itself still enabled: disabling the top-level window has to
  // cut off its children too.
  display->Click(10, 10);
  Pump();
  EXPECT_TRUE(Mouse().empty());
}

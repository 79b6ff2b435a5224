// Creation, destruction, geometry, show states and window data.
#include <stdexcept>

#include "WindowFixture.h"

using namespace testwin;

using WindowTreeTest = WindowTest;

TEST_F(WindowTreeTest, FrameMetricsGiveTheDesignedClientArea) {
  // The outer size is 440 x 201. The frame takes 8 across and 34 down, caption included, which
  // leaves the 432 x 167 client area expected below.
  HWND w = TopLevel(kFilled, {216, 106, 656, 307});
  RECT client, outer;
  ASSERT_TRUE(GetClientRect(w, &client));
  GetWindowRect(w, &outer);
  EXPECT_EQ(client, (RECT{0, 0, 432, 167}));
  EXPECT_EQ(outer, (RECT{216, 106, 656, 307}));
  EXPECT_EQ(2 * GetSystemMetrics(SM_CXFRAME), 8);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME), 34);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);

  // The same sum the other way round: 432 + 8 = 440 and 167 + 34 = 201.
  RECT adjusted{0, 0, 432, 167};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(adjusted.Width(), 440);
  EXPECT_EQ(adjusted.Height(), 201);

  HWND c = Child(w, {10, 20, 60, 40});
  POINT p{1, 2};
  ClientToScreen(c, &p);
  // The parent's client area starts 4 right of and 30 below its outer corner; the child's offset
  // and the point are added to that, giving (231, 158).
  EXPECT_EQ(p, (POINT{216 + 4 + 10 + 1, 106 + 30 + 20 + 2}));
  ScreenToClient(c, &p);
  EXPECT_EQ(p, (POINT{1, 2}));
  EXPECT_EQ(GetParent(c), w);
  EXPECT_TRUE(IsChild(w, c));
}

TEST_F(WindowTreeTest, CreationAndDestructionMessagesComeInOrder) {
  HWND top = TopLevel();
  HWND child = Child(top, {0, 0, 10, 10});
  HWND grandchild = Child(child, {0, 0, 5, 5});
  // The filter names WM_SIZE before WM_MOVE on purpose of no effect: what is checked is the logged
  // order, where the move comes first.
  EXPECT_EQ(MessagesTo(top, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_MOVE, WM_SIZE}));
  Log().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const Logged& l : Log())
    if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) order.push_back({l.hwnd, l.msg});
  // WM_DESTROY travels from the parent down and WM_NCDESTROY from the innermost window up, so a
  // parent handling WM_DESTROY still has its children.
  std::vector<std::pair<HWND, UINT>> expected{{top, WM_DESTROY},        {child, WM_DESTROY},
                                              {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
                                              {child, WM_NCDESTROY},    {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(grandchild));
  // A handle that has already been destroyed is refused with FALSE.
  EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTreeTest, BadCreationRequestsFail) {
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // WS_CHILD without a parent is refused, although the class itself is registered.
  EXPECT_EQ(
      CreateWindowExA(0, kPlain, "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  CurrentHook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // An answer of -1 to WM_CREATE vetoes the window, and the caller gets a null handle.
    if (msg == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(TopLevel(), nullptr);
  WNDCLASSA wc;
  wc.lpfnWndProc = RecordingProc;
  // SetUp has already registered kPlain, so this spelling counts as a duplicate and the returned
  // atom is 0.
  wc.lpszClassName = "testplain";  // names compare without case
  EXPECT_EQ(RegisterClassA(&wc), 0);
}

// A procedure that throws while its window is being made: the exception
// reaches the caller and the window is destroyed the ordinary way, top-level
// or child.
TEST_F(WindowTreeTest, AThrowDuringCreationTakesTheWindowWithIt) {
  // Made before the throwing hook is installed, so it can serve as the child's parent and show
  // afterwards that an unrelated window survives.
  HWND parent = TopLevel();
  const std::function<HWND()> makers[] = {[this] { return TopLevel(); },
                                          [&] {
                                            return Child(parent, {0, 0, 10, 10});
                                          }};
  for (const auto& make : makers) {
    Log().clear();
    CurrentHook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg == WM_CREATE) throw std::runtime_error("cannot make it");
      return std::nullopt;
    };
    EXPECT_THROW(make(), std::runtime_error);
    // Removed at once, since the hook throws on any WM_CREATE and would also break the creation at
    // the end of the test.
    CurrentHook() = nullptr;
    ASSERT_FALSE(Log().empty());
    // The maker threw and returned no handle, so it is taken from the first logged message. This
    // relies on the log being cleared just before the call and on RecordingProc logging ahead of
    // the hook.
    const HWND made = Log().front().hwnd;
    EXPECT_EQ(MessagesTo(made, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(made));
  }
  EXPECT_TRUE(IsWindow(parent));
  EXPECT_NE(TopLevel(), nullptr);
}

TEST_F(WindowTreeTest, MovingSendsPositionAndSize) {
  HWND top = TopLevel();
  HWND c = Child(top, {0, 0, 10, 10});
  Log().clear();
  // Both the position and the size change here, so both WM_MOVE and WM_SIZE are due.
  MoveWindow(c, 5, 6, 30, 40, TRUE);
  ASSERT_EQ(MessagesTo(c, {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  auto size = std::find_if(Log().begin(), Log().end(),
                           [&](const Logged& l) { return l.hwnd == c && l.msg == WM_SIZE; });
  // The child has no frame, so its client size equals the 30 x 40 asked for.
  EXPECT_EQ(size->lParam, MAKELPARAM(30, 40));
  Log().clear();
  // SWP_NOSIZE makes the two zeros meaningless: the child keeps its 30 x 40 and gets no WM_SIZE.
  SetWindowPos(c, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(MessagesTo(c, {WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_MOVE}));
  RECT r;
  GetWindowRect(c, &r);
  EXPECT_EQ(r.Width(), 30);
}

TEST_F(WindowTreeTest, MaximisedPlacementAndRestore) {
  RECT normal{100, 50, 540, 251};
  HWND w = TopLevel(kFilled, normal);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  WINDOWPLACEMENT wp;
  // 44 is the size of the Windows structure. The call checks this field, and the 40 tried at the
  // end of the test is refused.
  wp.length = 44;
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
  // While the window is maximised this still holds the rectangle to return to, which SW_RESTORE
  // then applies.
  EXPECT_EQ(wp.rcNormalPosition, normal);
  EXPECT_TRUE(IsZoomed(w));
  RECT client;
  GetClientRect(w, &client);
  // The client area spans the full 1920 pixels of the screen, so a maximised window has no side
  // frame.
  EXPECT_EQ(client.Width(), 1920);
  EXPECT_EQ(Screen(w).state, win::ShowState::Maximized);

  ShowWindow(w, SW_RESTORE);
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWNORMAL));
  RECT outer;
  GetWindowRect(w, &outer);
  EXPECT_EQ(outer, normal);

  wp.length = 40;
  EXPECT_FALSE(GetWindowPlacement(w, &wp));
}

TEST_F(WindowTreeTest, ShowWindowReportsPreviousVisibility) {
  HWND w = TopLevel();
  HWND c = Child(w, {0, 0, 5, 5}, kPlain, WS_CHILD);
  // The result tells whether the window was visible before the call, not whether the call worked:
  // FALSE the first time, TRUE the second.
  EXPECT_FALSE(ShowWindow(w, SW_SHOW));
  EXPECT_TRUE(ShowWindow(w, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(c));
  ShowWindow(c, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(c));
  ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c));  // a hidden parent hides it
  EXPECT_EQ(Screen(w).state, win::ShowState::Hidden);
  ShowWindow(w, SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(IsIconic(w));
  WINDOWPLACEMENT wp;
  wp.length = sizeof wp;
  GetWindowPlacement(w, &wp);
  // The placement reports the state, not the command that led to it, so SW_SHOWMINNOACTIVE reads
  // back as SW_SHOWMINIMIZED.
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMINIMIZED));
}

TEST_F(WindowTreeTest, TextTitleAndUserData) {
  HWND w = TopLevel();
  SetWindowTextA(w, "TBrixStatusBar Example");
  char buf[8];
  // The buffer of 8 holds 7 characters and the terminator, so the text is cut and the count
  // excludes the terminator. The full length, 22, is still reported below.
  EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "TBrixSt");
  EXPECT_EQ(GetWindowTextLengthA(w), 22);
  EXPECT_EQ(Screen(w).title, "TBrixStatusBar Example");
  int object = 0;
  // The user data has to hold a whole pointer, hence LONG_PTR.
  SetWindowLongPtrA(w, GWLP_USERDATA, LONG_PTR(&object));
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), LONG_PTR(&object));
}

TEST_F(WindowTreeTest, ReparentingMovesTheChildAndItsDrawing) {
  HWND top = TopLevel();
  HWND a = Child(top, {0, 0, 100, 50});
  HWND b = Child(top, {200, 100, 300, 150});
  HWND c = Child(a, {10, 3, 20, 13});
  // SetParent returns the former parent. The child keeps its coordinates, (10, 3), but they now
  // count from b's corner instead of a's.
  EXPECT_EQ(SetParent(c, b), a);
  EXPECT_EQ(GetParent(c), b);
  POINT p{0, 0};
  ClientToScreen(c, &p);
  POINT q{0, 0};
  ClientToScreen(b, &q);
  EXPECT_EQ(p, (POINT{q.x + 10, q.y + 3}));
  EXPECT_EQ(SetParent(b, c), top);  // into its own subtree: refused
  // A successful move would have returned top as well, so this check is what proves the refusal.
  EXPECT_EQ(GetParent(b), top);
}

TEST_F(WindowTreeTest, CloseRequestFromTheDisplayDestroysByDefault) {
  HWND w = TopLevel();
  ShowWindow(w, SW_SHOW);
  // No hook is set, so the outcome is DefWindowProcA's own answer to the close request.
  display->RequestClose(SurfaceOf(w));
  Pump();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(display->Find(1), nullptr);
}

// Another program may destroy the surface: the window goes with it, as if
// destroyed here, and nothing is asked of the display for a surface it has
// forgotten.
TEST_F(WindowTreeTest, SurfaceDestroyedFromOutsideDestroysTheWindow) {
  HWND w = TopLevel();
  HWND child = Child(w, {10, 10, 50, 30});
  ShowWindow(w, SW_SHOW);
  // Saved now because SurfaceOf reads through the window, which no longer exists when the id is
  // needed at the end.
  const win::SurfaceId surface = SurfaceOf(w);
  display->DestroyFromOutside(surface);
  Pump();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(MessagesTo(w, {WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  // The child has no surface of its own to lose; it is destroyed as part of its parent's tree.
  EXPECT_EQ(MessagesTo(child, {WM_DESTROY}), (std::vector<UINT>{WM_DESTROY}));
  EXPECT_EQ(display->Find(surface), nullptr);
}

// The display gets a maximum only where WM_GETMINMAXINFO sets one below what
// the system offers (0: free), as client sizes, and again on SWP_FRAMECHANGED.
TEST_F(WindowTreeTest, SizeLimitsGiveAMaximumOnlyWhereTheWindowSetsOne) {
  struct Case {
    POINT maxTrack;  // outer; 0: as the system has it
    SIZE maxClient;
  };
  // Captured by reference, so each case below changes what the hook answers for new windows and
  // for the one already shown.
  POINT maxTrack{0, 0};
  CurrentHook() = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_GETMINMAXINFO) return std::nullopt;
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize.y = 56;
    if (maxTrack.x > 0) info->ptMaxTrackSize.x = maxTrack.x;
    if (maxTrack.y > 0) info->ptMaxTrackSize.y = maxTrack.y;
    return 0;
  };
  HWND shown = TopLevel();
  ShowWindow(shown, SW_SHOW);
  // Each axis converts separately: 600 - 8 = 592 across and 300 - 34 = 266 down. A free axis stays
  // 0 and does not have the frame subtracted.
  for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{600, 300}, {592, 266}},
                        Case{{600, 0}, {592, 0}}, Case{{0, 300}, {0, 266}}}) {
    SCOPED_TRACE(::testing::Message() << c.maxTrack.x << " x " << c.maxTrack.y);
    // Set before the window is made, since the hook reads it whenever limits are asked for.
    maxTrack = c.maxTrack;
    HWND w = TopLevel();
    ShowWindow(w, SW_SHOW);
    // The hook sets just the minimum height, 56; the width of 136 is what the system offers. Less
    // the frame, that is 128 x 22.
    EXPECT_EQ(Screen(w).minClient, (SIZE{136 - 8, 56 - 34}));
    EXPECT_EQ(Screen(w).maxClient, c.maxClient);
    // A window shown before: its limits follow once it says they changed.
    SetWindowPos(shown, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    EXPECT_EQ(Screen(shown).maxClient, c.maxClient);
  }
}

TEST_F(WindowTreeTest, LocalTimeFollowsTheHeadlessClock) {
  display->SetLocalTime({2024, 5, 17, 5, 9, 5, 3, 0});
  SYSTEMTIME t;
  GetLocalTime(&t);
  EXPECT_EQ(t.wHour, 9);
  EXPECT_EQ(t.wMinute, 5);
  EXPECT_EQ(t.wSecond, 3);
  // Adds 14:54:57 to 09:05:03, in milliseconds. The seconds, minutes and hours all carry, landing
  // exactly on midnight, so the day must move from 17 to 18.
  display->AdvanceClock(14 * 3600 * 1000 + 54 * 60 * 1000 + 57 * 1000);
  GetLocalTime(&t);
  EXPECT_EQ(t.wHour, 0);
  EXPECT_EQ(t.wMinute, 0);
  EXPECT_EQ(t.wSecond, 0);
  EXPECT_EQ(t.wDay, 18);
}

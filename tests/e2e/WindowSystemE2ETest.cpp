// The window system on a real X server: mapping, properties, pixels, a real
// pointer drag through the size command, the message box and display loss.
// Run under scripts/with-display.sh (a private Xvfb without window manager).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include <brix/graphics/WinGdi.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/WindowSystem.h>

#include "PrivateServer.h"
#include "X11Probe.h"

namespace {

constexpr const char* kClass = "E2EWindow";
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 192);

std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>& Hook() {
  static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> hook;
  return hook;
}

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (Hook())
    if (auto r = Hook()(h, m, w, l)) return *r;
  return DefWindowProcA(h, m, w, l);
}

// Handles messages until `done` holds or the time is up; false on timeout.
bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
  UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop regularly
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  MSG m;
  bool ok = false;
  while (!(ok = done()) && std::chrono::steady_clock::now() < deadline) {
    GetMessageA(&m, nullptr, 0, 0);
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  KillTimer(nullptr, tick);
  return ok;
}

// A real pointer drag of a size grip, driven with xdotool from inside the
// size loop: each step is made once the window has followed the one before,
// so a slow machine only makes it slower. A step whose effect does not come
// is made again (a window manager that takes the pointer late misses a first
// move), with the pointer nudged by a pixel so that it moves at all; after
// 20 s the button is let go rather than the test hanging.
class StagedDrag {
 public:
  enum class Stage { Pressing, Growing, Shrinking, Releasing, Returned };

  // `origin`: the screen point the grip is pressed at.
  explicit StagedDrag(POINT origin) : FOrigin(origin) {}

  // Moves the pointer there and presses the button.
  void Press() const { RunInBackground("xdotool" + At(0, 0) + " sleep 0.1 mousedown 1"); }
  // Moves the pointer by (dx, dy) from the origin and goes on to `next`.
  void MoveTo(Stage next, int dx, int dy, const char* before = "") {
    Step(next, before + At(dx, dy), At(dx, dy + 1) + At(dx, dy));
  }
  // Lets go of the button.
  void Release() { Step(Stage::Releasing, " mouseup 1", " mouseup 1"); }
  // For a timer every 100 ms while the loop runs.
  void OnTimer() {
    if (stage == Stage::Pressing) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - FStart > std::chrono::seconds(20)) {
      gaveUp = true;
      RunInBackground("xdotool mouseup 1");
    } else if (now - FLastStep > std::chrono::milliseconds(1500)) {
      Step(stage, FAgain, FAgain);
    }
  }

  // The drag's part of a window procedure: the size loop's start on `sized`
  // moves the pointer out, the timer (id 1) on `timerWindow` retries a step
  // the window did not follow, and a press on `grip` runs the system's size
  // loop of `sized` to its end. Other messages are the caller's.
  std::optional<LRESULT> Serve(HWND h, UINT msg, WPARAM wp, HWND sized, HWND grip,
                               HWND timerWindow) {
    if (h == sized && msg == WM_ENTERSIZEMOVE && stage == Stage::Pressing)
      MoveTo(Stage::Growing, 60, 40, " sleep 0.2");
    if (h == timerWindow && msg == WM_TIMER && wp == 1) {
      OnTimer();
      return 0;
    }
    if (h == grip && msg == WM_LBUTTONDOWN) {
      ReleaseCapture();
      SendMessageA(sized, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
      stage = Stage::Returned;
      return 0;
    }
    return std::nullopt;
  }

  // Presses the grip and handles messages, with the retry timer on
  // `timerWindow`, until the size loop has returned; false if it never did.
  bool Run(HWND timerWindow) {
    SetTimer(timerWindow, 1, 100, nullptr);
    Press();
    const bool returned = PumpUntil([&] { return stage == Stage::Returned; }, 30000);
    KillTimer(timerWindow, 1);
    return returned;
  }

  Stage stage = Stage::Pressing;
  bool gaveUp = false;

 private:
  std::string At(int dx, int dy) const {
    return " mousemove " + std::to_string(FOrigin.x + dx) + " " + std::to_string(FOrigin.y + dy);
  }
  void Step(Stage next, const std::string& first, const std::string& retry) {
    stage = next;
    FAgain = retry;
    FLastStep = std::chrono::steady_clock::now();
    RunInBackground("xdotool" + first);
  }

  POINT FOrigin;
  std::string FAgain;
  const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point FLastStep = FStart;
};

class E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = X11Probe::Open();
    ASSERT_TRUE(probe) << "No X display: set DISPLAY or run under scripts/with-display.sh";
    static bool registered = false;
    if (!registered) {
      WNDCLASSA wc;
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = kClass;
      wc.background = kGreen;
      RegisterClassA(&wc);
      registered = true;
    }
    Hook() = nullptr;
  }
  void TearDown() override {
    Hook() = nullptr;
    for (HWND w : made) DestroyWindow(w);
  }

  // A 440 x 201 window centred on the screen, shown, and its background on
  // the screen (the first exposure presented).
  HWND ShowCentred(const char* title) {
    SIZE screen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    HWND w = CreateWindowExA(0, kClass, title, WS_OVERLAPPEDWINDOW, (screen.cx - 440) / 2,
                             (screen.cy - 201) / 2, 440, 201, nullptr, nullptr, nullptr, nullptr);
    made.push_back(w);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    xid = 0;
    bool mapped =
        PumpUntil([&] { return (xid = probe->FindByTitle(title)) && probe->IsMapped(xid); });
    EXPECT_TRUE(mapped) << "\"" << title << "\" was never mapped";
    bool shown = PumpUntil([&] {
      return probe->Pixel(xid, 0, 0) == 0x00A000u && probe->Pixel(xid, 431, 166) == 0x00A000u;
    });
    EXPECT_TRUE(shown) << "\"" << title << "\" never showed its background";
    // A window manager puts the window where it likes a little later: the
    // pointer is aimed at where the window thinks it is.
    bool placed = PumpUntil([&] {
      POINT origin{0, 0};
      ClientToScreen(w, &origin);
      RECT g = probe->Geometry(xid);
      return origin.x == g.left && origin.y == g.top;
    });
    EXPECT_TRUE(placed) << "\"" << title << "\" does not know where it was placed";
    return w;
  }

  std::unique_ptr<X11Probe> probe;
  std::vector<HWND> made;
  unsigned long xid = 0;
};

TEST_F(E2E, WindowIsMappedCentredWithTitleClassAndIcon) {
  gfx::Surface icon(16, 16, 0xFF102030);
  win::SetApplicationIcon(icon);
  ShowCentred("TBrixStatusBar Example");
  ASSERT_NE(xid, 0u);
  EXPECT_EQ(probe->WmName(xid), "TBrixStatusBar Example");
  EXPECT_EQ(probe->ClassHint(xid).second, kClass);
  std::vector<long> iconData = probe->Cardinals(xid, "_NET_WM_ICON");
  ASSERT_EQ(iconData.size(), 2u + 256u);
  EXPECT_EQ(iconData[0], 16);
  EXPECT_EQ(std::uint32_t(iconData[2]), 0xFF102030u);     // 32-bit values come back in longs
  EXPECT_NE(probe->NormalHintFlags(xid) & (1L << 0), 0);  // USPosition

  SIZE screen = probe->ScreenSize();
  // A window manager may still be placing its frame.
  PumpUntil([&] {
    RECT c = probe->Geometry(xid);
    return std::abs((c.left + c.right) / 2 - screen.cx / 2) <= 16 &&
           std::abs((c.top + c.bottom) / 2 - screen.cy / 2) <= 40;
  });
  RECT client = probe->Geometry(xid);
  EXPECT_EQ(client.Width(), 432);
  EXPECT_EQ(client.Height(), 167);
  if (!probe->HasWindowManager()) {
    EXPECT_EQ(client.left - 4, (screen.cx - 440) / 2);
    EXPECT_EQ(client.top - 30, (screen.cy - 201) / 2);
  } else {  // the window manager's frame differs from ours by a few pixels
    EXPECT_NEAR((client.left + client.right) / 2, screen.cx / 2, 16);
    EXPECT_NEAR((client.top + client.bottom) / 2, screen.cy / 2, 40);
  }
}

TEST_F(E2E, PaintedPixelsArePresented) {
  HWND w = ShowCentred("Pixels");
  ASSERT_FALSE(GetUpdateRect(w, nullptr, FALSE));  // nothing holds the present back
  HDC dc = GetDC(w);
  RECT r{10, 10, 20, 20};
  FillSolidRect(dc, &r, RGB(255, 0, 0));
  ReleaseDC(w, dc);
  // Read at once, without handling a message: the present has reached the
  // server by the time ReleaseDC returns.
  EXPECT_EQ(probe->Pixel(xid, 15, 15), 0xFF0000u);
  EXPECT_EQ(probe->Pixel(xid, 20, 15), 0x00A000u);
}

TEST_F(E2E, StartsMaximisedAndRestores) {
  HWND w = CreateWindowExA(0, kClass, "Maximised", WS_OVERLAPPEDWINDOW, 100, 100, 440, 201, nullptr,
                           nullptr, nullptr, nullptr);
  made.push_back(w);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  ASSERT_TRUE(
      PumpUntil([&] { return (xid = probe->FindByTitle("Maximised")) && probe->IsMapped(xid); }));
  EXPECT_TRUE(PumpUntil([&] { return probe->Geometry(xid).Width() >= 1900; }));
  std::vector<std::string> state = probe->AtomNames(xid, "_NET_WM_STATE");
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_VERT"), state.end());
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MAXIMIZED_HORZ"), state.end());
  EXPECT_GE(probe->Geometry(xid).Width(), 1900);
  WINDOWPLACEMENT wp;
  wp.length = sizeof wp;
  GetWindowPlacement(w, &wp);
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(wp.rcNormalPosition, (RECT{100, 100, 540, 301}));

  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(PumpUntil([&] { return probe->Geometry(xid).Width() == 432; }));
  PumpUntil([] { return false; }, 300);  // whatever the window manager still sends
  EXPECT_EQ(probe->Geometry(xid).Width(), 432);
  EXPECT_EQ(probe->Geometry(xid).Height(), 167);
  EXPECT_FALSE(IsZoomed(w));
}

// The drag is driven from inside the size loop (StagedDrag).
TEST_F(E2E, SizeCommandFollowsARealPointerDragWithinTheLimits) {
  HWND main = ShowCentred("Drag");
  HWND grip = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 412, 147, 20, 20, main, nullptr,
                              nullptr, nullptr);
  POINT p{10, 10};
  ClientToScreen(grip, &p);
  using Stage = StagedDrag::Stage;
  StagedDrag drag(p);
  std::vector<SIZE> sizes;
  Hook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (h == main && msg == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.y = 56;
      return 0;
    }
    if (auto r = drag.Serve(h, msg, wp, main, grip, main)) return r;
    if (h == main && msg == WM_SIZE) {
      SIZE now{LOWORD(lp), HIWORD(lp)};
      sizes.push_back(now);
      if (drag.stage == Stage::Growing && now.cx == 432 + 60 && now.cy == 167 + 40)
        drag.MoveTo(Stage::Shrinking, 80, -400);
      else if (drag.stage == Stage::Shrinking && now.cx == 432 + 80 && now.cy == 56 - 34)
        drag.Release();
    }
    return std::nullopt;
  };
  RECT before;
  GetWindowRect(main, &before);
  ASSERT_TRUE(drag.Run(main)) << "the grip was never pressed";
  ASSERT_FALSE(drag.gaveUp) << "the drag did not go on as the window followed it";
  RECT after;
  GetWindowRect(main, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.Width(), 440 + 80);
  EXPECT_EQ(after.Height(), 56);  // dragged far above: held at the minimum
  bool grewFirst = std::any_of(sizes.begin(), sizes.end(),
                               [](SIZE s) { return s.cx == 432 + 60 && s.cy == 167 + 40; });
  EXPECT_TRUE(grewFirst);
  EXPECT_TRUE(PumpUntil([&] { return probe->Geometry(xid).Height() == 56 - 34; }))
      << "the X window is " << probe->Geometry(xid).Height() << " high";
}

// Another program resizes the window many times in a row: only the last size
// is laid out (one WM_SIZE, not one per step), and it is what shows.
TEST_F(E2E, ABurstOfResizesIsLaidOutAtTheLastSizeOnly) {
  HWND w = ShowCentred("Burst");
  constexpr int kBurst = 300;
  std::vector<SIZE> burst;
  for (int i = 1; i <= kBurst; ++i) burst.push_back({432 + i, 167 + i / 2});
  const SIZE last = burst.back();
  int laidOut = 0;
  SIZE now{};
  Hook() = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == w && msg == WM_SIZE) {
      ++laidOut;
      now = {LOWORD(lp), HIWORD(lp)};
    }
    return std::nullopt;
  };
  probe->Resize(xid, burst);
  ASSERT_TRUE(PumpUntil([&] { return now == last; }))
      << "client area " << now.cx << " x " << now.cy << " after the burst";
  // A window manager hands the sizes on one at a time, as it gets to them:
  // they arrive spread out and need no coalescing. Without one they all
  // arrive at once.
  if (!probe->HasWindowManager()) {
    EXPECT_LT(laidOut, kBurst / 10)
        << "laid out " << laidOut << " times for " << kBurst << " sizes";
  }
  EXPECT_TRUE(PumpUntil([&] {
    return probe->Pixel(xid, last.cx - 1, last.cy - 1) == 0x00A000u &&
           probe->Pixel(xid, 0, 0) == 0x00A000u;
  })) << "the last size is not painted";
}

// A panel-like child window with its own grip: the size command goes to the
// child, which the program sizes itself within the main window (with a window
// manager too: the main window must not move or change size). Driven step by
// step from inside the loop, as above.
TEST_F(E2E, ChildWindowFollowsARealPointerDragWithinItsParent) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "E2EPanel";
    wc.background = kBlue;
    RegisterClassA(&wc);
    registered = true;
  }
  HWND main = ShowCentred("Child drag");
  HWND panel = CreateWindowExA(0, "E2EPanel", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, main,
                               nullptr, nullptr, nullptr);
  HWND grip = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 180, 80, 20, 20, panel, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return probe->Pixel(xid, 60, 20) == 0x0000C0u; }))
      << "the panel was never shown";
  POINT p{10, 10};  // the panel's (190, 90), the main window's (200, 100)
  ClientToScreen(grip, &p);
  using Stage = StagedDrag::Stage;
  StagedDrag drag(p);
  bool mainSized = false;
  Hook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (h == panel && msg == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {40, 24};
      return 0;
    }
    if (auto r = drag.Serve(h, msg, wp, panel, grip, main)) return r;
    if (h == panel && msg == WM_SIZE) {
      SIZE now{LOWORD(lp), HIWORD(lp)};
      // Up and left out of the main window: the pointer is held at its
      // client area's corner, so the panel shrinks to its minimum.
      if (drag.stage == Stage::Growing && now.cx == 260 && now.cy == 140)
        drag.MoveTo(Stage::Shrinking, -400, -400);
      else if (drag.stage == Stage::Shrinking && now.cx == 40 && now.cy == 24)
        drag.Release();
    }
    if (h == main && msg == WM_SIZE) mainSized = true;
    return std::nullopt;
  };
  RECT before;
  GetWindowRect(main, &before);
  const RECT xBefore = probe->Geometry(xid);
  ASSERT_TRUE(drag.Run(main)) << "the grip was never pressed";
  ASSERT_FALSE(drag.gaveUp) << "the drag did not go on as the panel followed it";
  RECT panelRect;
  GetWindowRect(panel, &panelRect);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&panelRect), 2);
  EXPECT_EQ(panelRect, (RECT{10, 10, 50, 34}));
  RECT after;
  GetWindowRect(main, &after);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(mainSized);
  EXPECT_EQ(probe->Geometry(xid), xBefore);
  // What the panel left is the main window's again, on the screen.
  EXPECT_TRUE(PumpUntil([&] {
    return probe->Pixel(xid, 60, 20) == 0x00A000u && probe->Pixel(xid, 20, 20) == 0x0000C0u;
  })) << "the shrunk panel was not presented";
}

// The hints follow what WM_GETMINMAXINFO says: a maximum only where the
// window sets one (a side without one is left free), and again whenever the
// window says its limits changed (SWP_FRAMECHANGED).
TEST_F(E2E, SizeHintsFollowTheLimitsTheWindowAsksFor) {
  constexpr int kFree = 32767;  // the largest size X has: no limit on that side
  struct Case {
    const char* title;
    POINT maxTrack;  // outer; 0: left as the system has it
    bool hasMax;
    SIZE maxClient;
  };
  POINT maxTrack{0, 0};
  Hook() = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_GETMINMAXINFO) return std::nullopt;
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize.y = 56;
    if (maxTrack.x > 0) info->ptMaxTrackSize.x = maxTrack.x;
    if (maxTrack.y > 0) info->ptMaxTrackSize.y = maxTrack.y;
    return 0;
  };
  for (const Case& c :
       {Case{"No maximum", {0, 0}, false, {}}, Case{"Both sides", {600, 300}, true, {592, 266}},
        Case{"Width only", {600, 0}, true, {592, kFree}},
        Case{"Height only", {0, 300}, true, {kFree, 266}}}) {
    SCOPED_TRACE(c.title);
    maxTrack = c.maxTrack;
    ShowCentred(c.title);
    const ProbedSizeHints hints = probe->NormalHints(xid);
    EXPECT_TRUE(hints.HasMin);
    EXPECT_EQ(hints.Min, (SIZE{136 - 8, 56 - 34}));
    EXPECT_EQ(hints.HasMax, c.hasMax);
    if (c.hasMax) {
      EXPECT_EQ(hints.Max, c.maxClient);
    }
  }

  HWND w = made.front();  // "No maximum": its limits change while it is shown
  const unsigned long first = probe->FindByTitle("No maximum");
  maxTrack = {600, 300};
  SetWindowPos(w, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_TRUE(PumpUntil([&] { return probe->NormalHints(first).HasMax; }));
  EXPECT_EQ(probe->NormalHints(first).Max, (SIZE{592, 266}));
  maxTrack = {0, 0};
  SetWindowPos(w, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  EXPECT_TRUE(PumpUntil([&] { return !probe->NormalHints(first).HasMax; }));
}

// The box runs its own message loop: a timer of the owner watches for the box
// to be on the screen with the keyboard focus, and only then is Return typed.
TEST_F(E2E, MessageBoxClosesOnAKeyPress) {
  HWND main = ShowCentred("Owner");
  bool typed = false, gaveUp = false;
  const auto start = std::chrono::steady_clock::now();
  Hook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (h != main || msg != WM_TIMER || wp != 1) return std::nullopt;
    if (!typed) {
      unsigned long box = probe->FindByTitle("Project1");
      if (box && probe->IsMapped(box) && probe->FocusWindow() == box) {
        typed = true;
        RunInBackground("xdotool key Return");
      }
    }
    if (!gaveUp && std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
      gaveUp = true;  // a lost key fails the test instead of hanging it
      PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
    }
    return 0;
  };
  SetTimer(main, 1, 20, nullptr);
  int answer = MessageBoxA(main, "Not enough timers available.", "Project1", MB_OK | MB_ICONERROR);
  KillTimer(main, 1);
  EXPECT_TRUE(typed) << "the box never had the keyboard focus";
  EXPECT_FALSE(gaveUp) << "the Return key did not reach the message box";
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(IsWindowEnabled(main));
}

// Runs the child program on a private X server with the given standard error
// and kills the server under it once its window is up; its exit status as a
// shell reports it, nothing when it did not end.
std::optional<int> StatusAfterLosingTheDisplay(int StderrFd) {
  PrivateServer server;
  EXPECT_FALSE(server.Number().empty()) << "Xvfb did not start";
  int out[2];
  if (server.Number().empty() || pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = SpawnOnDisplay({BRIX_DISPLAY_LOSS_CHILD}, server.Name(), out[1], StderrFd);
  close(out[1]);
  EXPECT_NE(child, 0);
  if (!child) return std::nullopt;
  EXPECT_EQ(PrivateServer::ReadLine(out[0], 20000), "ready") << "the child never showed its window";
  close(out[0]);
  server.Kill();
  std::optional<int> status = WaitForStatus(child, 20000);
  if (!status) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return status;
}

TEST_F(E2E, LosingTheDisplayEndsTheProgramWithStatusOne) {
  std::string errFile = "/tmp/brix-e2e-child-" + std::to_string(getpid()) + ".err";
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(err, 0);
  EXPECT_EQ(StatusAfterLosingTheDisplay(err), 1);
  close(err);
  std::ifstream in(errFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Lost the connection to the X display"), std::string::npos) << text;
  std::remove(errFile.c_str());
}

// The report cannot be written when nobody reads standard error any more; the
// program ends all the same, not by SIGPIPE (141).
TEST_F(E2E, LosingTheDisplayWithABrokenStandardErrorEndsWithStatusOne) {
  const int broken = BrokenPipe();
  ASSERT_GE(broken, 0);
  EXPECT_EQ(StatusAfterLosingTheDisplay(broken), 1);
  close(broken);
}

// Without any display the message still reaches the user, on standard error.
TEST(NoDisplay, MessageBoxFallsBackToStandardError) {
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") +
                        BRIX_DISPLAY_LOSS_CHILD + " --message-box 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, child)) out += buf;
  EXPECT_EQ(pclose(child), 0);
  EXPECT_EQ(out, "Child: Something failed.\n1\n");
}

}  // namespace

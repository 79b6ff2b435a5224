// The window system on a real X server: mapping, properties, pixels, a real
// pointer drag through the size command, the message box and display loss.
// Run under scripts/with-display.sh (a private Xvfb without window manager).
#include <gtest/gtest.h>
#include <poll.h>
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

#include "X11Probe.h"

namespace {

constexpr const char* kClass = "E2EWindow";
constexpr COLORREF kGreen = RGB(0, 160, 0);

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

class E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    probe = X11Probe::Open();
    if (!probe) GTEST_SKIP() << "No X display: set DISPLAY or run under scripts/with-display.sh";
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

// The drag is driven from inside the size loop: each pointer step is made
// once the window has followed the one before, so a slow machine only makes
// it slower. A step whose effect does not come is made again (a window
// manager that takes the pointer late misses a first move).
TEST_F(E2E, SizeCommandFollowsARealPointerDragWithinTheLimits) {
  HWND main = ShowCentred("Drag");
  HWND grip = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 412, 147, 20, 20, main, nullptr,
                              nullptr, nullptr);
  POINT p{10, 10};
  ClientToScreen(grip, &p);
  auto at = [&](int dx, int dy) {
    return " mousemove " + std::to_string(p.x + dx) + " " + std::to_string(p.y + dy);
  };
  enum class Stage { Pressing, Growing, Shrinking, Releasing, Returned };
  Stage stage = Stage::Pressing;
  std::string again;  // the current step, made again when its effect is late
  auto lastStep = std::chrono::steady_clock::now();
  auto step = [&](Stage next, const std::string& first, const std::string& retry) {
    stage = next;
    again = retry;
    lastStep = std::chrono::steady_clock::now();
    RunInBackground("xdotool" + first);
  };
  const auto start = std::chrono::steady_clock::now();
  bool gaveUp = false;
  std::vector<SIZE> sizes;
  Hook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (h == main && msg == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.y = 56;
      return 0;
    }
    if (h == main && msg == WM_ENTERSIZEMOVE && stage == Stage::Pressing)
      step(Stage::Growing, " sleep 0.2" + at(60, 40), at(59, 39) + at(60, 40));
    if (h == main && msg == WM_SIZE) {
      SIZE now{LOWORD(lp), HIWORD(lp)};
      sizes.push_back(now);
      if (stage == Stage::Growing && now.cx == 432 + 60 && now.cy == 167 + 40)
        step(Stage::Shrinking, at(80, -400), at(80, -399) + at(80, -400));
      else if (stage == Stage::Shrinking && now.cx == 432 + 80 && now.cy == 56 - 34)
        step(Stage::Releasing, " mouseup 1", " mouseup 1");
    }
    if (h == main && msg == WM_TIMER && wp == 1 && stage != Stage::Pressing) {
      auto now = std::chrono::steady_clock::now();
      if (now - start > std::chrono::seconds(20)) {  // let go rather than hang
        gaveUp = true;
        RunInBackground("xdotool mouseup 1");
      } else if (now - lastStep > std::chrono::milliseconds(1500)) {
        step(stage, again, again);
      }
      return 0;
    }
    if (h == grip && msg == WM_LBUTTONDOWN) {
      ReleaseCapture();
      SendMessageA(main, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
      stage = Stage::Returned;
      return 0;
    }
    return std::nullopt;
  };
  SetTimer(main, 1, 100, nullptr);
  RECT before;
  GetWindowRect(main, &before);
  RunInBackground("xdotool" + at(0, 0) + " sleep 0.1 mousedown 1");
  bool returned = PumpUntil([&] { return stage == Stage::Returned; }, 30000);
  KillTimer(main, 1);
  ASSERT_TRUE(returned) << "the grip was never pressed";
  ASSERT_FALSE(gaveUp) << "the drag did not go on as the window followed it";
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

// An Xvfb of the test's own. The server picks a free display number and
// writes it to a pipe (-displayfd) once it accepts connections, so runs at the
// same time never meet on one number. Killed, it leaves its socket and lock
// file behind: they are removed here.
class PrivateServer {
 public:
  PrivateServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    FNumber = ReadLine(fds[0], 20000);
    close(fds[0]);
  }
  ~PrivateServer() { Kill(); }
  // Empty when the server did not start in time.
  const std::string& Number() const { return FNumber; }
  void Kill() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = 0;
    if (FNumber.empty()) return;
    std::remove(("/tmp/.X11-unix/X" + FNumber).c_str());
    std::remove(("/tmp/.X" + FNumber + "-lock").c_str());
  }

  // The first line from `fd` without its newline; empty on timeout or end.
  static std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd pfd{fd, POLLIN, 0};
      if (poll(&pfd, 1, int(std::max<long long>(1, left.count()))) <= 0) continue;
      if (read(fd, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }

 private:
  pid_t FPid = 0;
  std::string FNumber;
};

// Runs a child program on a private X server and kills the server under it.
TEST_F(E2E, LosingTheDisplayEndsTheProgramWithStatusOne) {
  PrivateServer server;
  ASSERT_FALSE(server.Number().empty()) << "Xvfb did not start";
  std::string errFile = "/tmp/brix-e2e-child-" + std::to_string(getpid()) + ".err";
  std::string command =
      "DISPLAY=:" + server.Number() + " " + BRIX_DISPLAY_LOSS_CHILD + " 2>" + errFile;
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string line = PrivateServer::ReadLine(fileno(child), 20000);
  EXPECT_EQ(line, "ready") << "the child never showed its window";
  server.Kill();
  int status = pclose(child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream err(errFile);
  std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Lost the connection to the X display"), std::string::npos) << text;
  std::remove(errFile.c_str());
}

// Without any display the message still reaches the user, on standard error.
TEST(NoDisplay, MessageBoxFallsBackToStandardError) {
  std::string command =
      std::string("env -u DISPLAY ") + BRIX_DISPLAY_LOSS_CHILD + " --message-box 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, child)) out += buf;
  EXPECT_EQ(pclose(child), 0);
  EXPECT_EQ(out, "Child: Something failed.\n1\n");
}

}  // namespace

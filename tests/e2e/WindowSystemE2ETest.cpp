// The window system on a real X server: mapping, properties, pixels, a real
// pointer drag through the size command, the message box and display loss.
// Run under scripts/with-display.sh (a private Xvfb without window manager).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "WinGdi.h"
#include "WinUser.h"
#include "WindowSystem.h"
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
bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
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

  // A 440 x 201 window centred on the screen, shown and painted.
  HWND ShowCentred(const char* title) {
    SIZE screen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    HWND w = CreateWindowExA(0, kClass, title, WS_OVERLAPPEDWINDOW, (screen.cx - 440) / 2,
                             (screen.cy - 201) / 2, 440, 201, nullptr, nullptr, nullptr, nullptr);
    made.push_back(w);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    xid = 0;
    PumpUntil([&] { return (xid = probe->FindByTitle(title)) && probe->IsMapped(xid); });
    PumpUntil([] { return false; }, 200);  // let the first exposure be presented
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
  EXPECT_EQ(probe->Pixel(xid, 0, 0), 0x00A000u);
  EXPECT_EQ(probe->Pixel(xid, 431, 166), 0x00A000u);
  HDC dc = GetDC(w);
  RECT r{10, 10, 20, 20};
  FillSolidRect(dc, &r, RGB(255, 0, 0));
  ReleaseDC(w, dc);
  EXPECT_EQ(probe->Pixel(xid, 15, 15), 0xFF0000u);
  EXPECT_EQ(probe->Pixel(xid, 20, 15), 0x00A000u);
}

TEST_F(E2E, StartsMaximisedAndRestores) {
  HWND w = CreateWindowExA(0, kClass, "Maximised", WS_OVERLAPPEDWINDOW, 100, 100, 440, 201, nullptr,
                           nullptr, nullptr, nullptr);
  made.push_back(w);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  PumpUntil([&] { return (xid = probe->FindByTitle("Maximised")) && probe->IsMapped(xid); });
  PumpUntil([&] { return probe->Geometry(xid).Width() >= 1900; });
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
  PumpUntil([&] { return probe->Geometry(xid).Width() == 432; });
  PumpUntil([] { return false; }, 300);  // whatever the window manager still sends
  EXPECT_EQ(probe->Geometry(xid).Width(), 432);
  EXPECT_EQ(probe->Geometry(xid).Height(), 167);
  EXPECT_FALSE(IsZoomed(w));
}

TEST_F(E2E, SizeCommandFollowsARealPointerDragWithinTheLimits) {
  HWND main = ShowCentred("Drag");
  HWND grip = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 412, 147, 20, 20, main, nullptr,
                              nullptr, nullptr);
  std::vector<SIZE> sizes;
  bool returned = false;
  Hook() = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == main && msg == WM_GETMINMAXINFO) {
      reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize.y = 56;
      return 0;
    }
    if (h == main && msg == WM_SIZE) sizes.push_back({LOWORD(lp), HIWORD(lp)});
    if (h == grip && msg == WM_LBUTTONDOWN) {
      ReleaseCapture();
      SendMessageA(main, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, 0);
      returned = true;
      return 0;
    }
    return std::nullopt;
  };
  RECT before;
  GetWindowRect(main, &before);
  POINT p{10, 10};
  ClientToScreen(grip, &p);
  std::ostringstream drag;
  drag << "sleep 0.3; xdotool mousemove " << p.x << " " << p.y << " sleep 0.1 mousedown 1"
       << " sleep 0.2 mousemove " << p.x + 60 << " " << p.y + 40 << " sleep 0.3 mousemove "
       << p.x + 80 << " " << p.y - 400 << " sleep 0.3 mouseup 1";
  RunInBackground(drag.str());
  ASSERT_TRUE(PumpUntil([&] { return returned; }, 8000)) << "the drag never ended the size loop";
  RECT after;
  GetWindowRect(main, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.Width(), 440 + 80);
  EXPECT_EQ(after.Height(), 56);  // dragged far above: held at the minimum
  bool grewFirst = std::any_of(sizes.begin(), sizes.end(),
                               [](SIZE s) { return s.cx == 432 + 60 && s.cy == 167 + 40; });
  EXPECT_TRUE(grewFirst);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(probe->Geometry(xid).Height(), 56 - 34);
}

TEST_F(E2E, MessageBoxClosesOnAKeyPress) {
  HWND main = ShowCentred("Owner");
  // The key is typed once the box is on the screen and has had time to take
  // the keyboard focus.
  RunInBackground("xdotool search --sync --name '^Project1$'; sleep 0.5; xdotool key Return");
  bool timedOut = false;
  // A guard so a lost key fails the test instead of hanging it.
  UINT_PTR guard = SetTimer(nullptr, 0, 15000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(MessageBoxA(main, "Not enough timers available.", "Project1", MB_OK | MB_ICONERROR),
            IDOK);
  timedOut = std::chrono::steady_clock::now() - start > std::chrono::seconds(14);
  KillTimer(nullptr, guard);
  EXPECT_FALSE(timedOut) << "the Return key did not reach the message box";
  EXPECT_TRUE(IsWindowEnabled(main));
}

// Starts a private X server, runs a child program on it and kills the server.
TEST_F(E2E, LosingTheDisplayEndsTheProgramWithStatusOne) {
  int n = 170;
  while (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) ++n;
  std::string display = ":" + std::to_string(n);
  pid_t server = fork();
  if (server == 0) {
    execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
  for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(access(socket.c_str(), F_OK), 0) << "Xvfb did not start";

  std::string errFile = "/tmp/brix-e2e-child-" + std::to_string(getpid()) + ".err";
  std::string command = "DISPLAY=" + display + " " + BRIX_DISPLAY_LOSS_CHILD + " 2>" + errFile;
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, child), nullptr) << "the child never showed its window";
  EXPECT_STREQ(line, "ready\n");
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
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

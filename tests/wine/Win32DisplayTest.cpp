// The Win32 display under Wine, seen from both sides: windows of ours made
// through the window system, and what the system shows and sends them.
// Needs an X server for Wine (scripts/check-windows.sh runs it on a private Xvfb).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <brix/graphics/WinGdi.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/Window.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/win32/OpenWin32Display.h>

#include "SystemSide.h"

namespace {

// Creates a window through the window system under test, then acts on it and looks at it through
// systemside, which finds it by this title. Both sides run on one thread, so nothing arrives until
// PumpUntil dispatches the waiting messages. RecordingProc appends each message it gets to the
// shared log, and Received searches that log. SetUp empties the log before it creates the window,
// so a test sees only its own messages.
constexpr const char* kTitle = "Win32 display test";
// The channels are 0xC8, 0x1E and 0x3C, the 0xC81E3C that the tests expect from PixelAt; the two
// have to change together.
constexpr COLORREF kFill = RGB(200, 30, 60);

struct Logged {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({msg, wParam, lParam});
  if (msg == WM_CLOSE) return 0;  // the test looks, and closes it itself
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Handles what is waiting, as a program's loop would, until `done` holds or
// five seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    MSG m;
    // The queue is drained before the condition is tested, so `done` sees the effect of everything
    // that was waiting.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Searches everything logged since SetUp for an exact wParam; neither the order of messages nor
// lParam is checked.
bool Received(UINT msg, WPARAM wParam) {
  for (const Logged& l : Log())
    if (l.msg == msg && l.wParam == wParam) return true;
  return false;
}

class Win32Display : public ::testing::Test {
 protected:
  // Runs once for the suite, so the class is registered a single time and each test only makes its
  // own window.
  static void SetUpTestSuite() {
    win::UseDisplay(win::OpenWin32Display());
    WNDCLASSA wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Win32DisplayTest";
    wc.background = kFill;
    wc.hCursor = LoadCursorA(nullptr, IDC_SIZENWSE);
    RegisterClassA(&wc);
  }

  void SetUp() override {
    Log().clear();
    Top = CreateWindowExA(0, "Win32DisplayTest", kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 330, 240,
                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Top, nullptr);
    ShowWindow(Top, SW_SHOWNORMAL);
    // Waiting for the background proves that the window is on screen and painted before a test
    // sends input or reads pixels.
    ASSERT_TRUE(PumpUntil([] { return systemside::PixelAt(kTitle, 20, 20) == 0xC81E3C; }))
        << "the window never showed its background";
  }

  void TearDown() override {
    // IsWindow also covers a failed creation, where Top is still null.
    if (IsWindow(Top)) DestroyWindow(Top);
  }

  HWND Top = nullptr;
};

TEST_F(Win32Display, TheSystemShowsOurClientAreaAtOurSize) {
  int width = 0, height = 0;
  ASSERT_TRUE(systemside::ClientSize(kTitle, width, height));
  RECT ours;
  GetClientRect(Top, &ours);
  EXPECT_EQ(width, ours.right);
  EXPECT_EQ(height, ours.bottom);
  // A change drawn by us reaches the system's window.
  HDC dc = GetDC(Top);
  // The right and bottom edges are exclusive, so the spot covers 10 to 29: pixel (15, 15) must
  // change and (40, 40) must keep the class background.
  const RECT spot{10, 10, 30, 30};
  FillSolidRect(dc, &spot, RGB(0, 128, 255));
  ReleaseDC(Top, dc);
  EXPECT_TRUE(PumpUntil([] { return systemside::PixelAt(kTitle, 15, 15) == 0x0080FF; }));
  EXPECT_EQ(systemside::PixelAt(kTitle, 40, 40), 0xC81E3Cu);
}

TEST_F(Win32Display, KeysArriveWithTheCharactersTheyType) {
  systemside::TypeKey('A');
  systemside::TypeKey(VK_RETURN);
  // The release of Return is the last of the four key events, so once it has arrived the others
  // can be checked without waiting.
  EXPECT_TRUE(PumpUntil([] { return Received(WM_KEYUP, VK_RETURN); }));
  EXPECT_TRUE(Received(WM_KEYDOWN, 'A'));
  // The key code is that of the capital letter, but with no Shift held the character is lower
  // case.
  EXPECT_TRUE(Received(WM_CHAR, 'a'));
  EXPECT_TRUE(Received(WM_KEYDOWN, VK_RETURN));
  EXPECT_TRUE(Received(WM_KEYUP, 'A'));
}

TEST_F(Win32Display, ThePointerOverTheWindowTakesTheClassCursor) {
  systemside::MovePointer(kTitle, 50, 50);
  // A wParam of 0 means that no button, Shift or Ctrl is held during the move.
  EXPECT_TRUE(PumpUntil([] { return Received(WM_MOUSEMOVE, 0); }));
  EXPECT_TRUE(PumpUntil(systemside::CursorIsSizeNWSE));
}

TEST_F(Win32Display, MaximisingAndClosingFromTheSystemReachOurWindow) {
  systemside::Maximize(kTitle);
  EXPECT_TRUE(PumpUntil([&] { return IsZoomed(Top) != FALSE; }));
  EXPECT_TRUE(Received(WM_SIZE, SIZE_MAXIMIZED));
  int width = 0, height = 0;
  ASSERT_TRUE(systemside::ClientSize(kTitle, width, height));
  RECT ours;
  GetClientRect(Top, &ours);
  EXPECT_EQ(ours.right, width);
  EXPECT_EQ(ours.bottom, height);

  systemside::RequestClose(kTitle);
  // RecordingProc answers WM_CLOSE without passing it on, so the window survives and TearDown
  // destroys it.
  EXPECT_TRUE(PumpUntil([] { return Received(WM_CLOSE, 0); }));
}

}  // namespace

// The Win32 display under Wine, seen from both sides: windows of ours made
// through the window system, and what the system shows and sends them.
// Needs an X server for Wine (scripts/check-windows.sh runs it on a private Xvfb).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Surface.h>
#include <brix/graphics/WinGdi.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/Window.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/win32/OpenWin32Display.h>
#include <brix/windows/win32/Win32Host.h>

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
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, msg, wParam, lParam});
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

bool ReceivedAt(HWND hwnd, UINT msg, POINT client) {
  for (const Logged& l : Log())
    if (l.hwnd == hwnd && l.msg == msg && GET_X_LPARAM(l.lParam) == client.x &&
        GET_Y_LPARAM(l.lParam) == client.y)
      return true;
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

  static void TearDownTestSuite() {
    if (IsWindow(Top)) DestroyWindow(Top);
    Top = nullptr;
  }

  // One window serves every test, shown as it was made: under Wine without
  // a window manager, destroying a window waits two seconds for one.
  void SetUp() override {
    if (!IsWindow(Top)) {
      Top = CreateWindowExA(0, "Win32DisplayTest", kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 330, 240,
                            nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(Top, nullptr);
      ShowWindow(Top, SW_SHOWNORMAL);
    } else {
      ShowWindow(Top, SW_SHOWNORMAL);
      InvalidateRect(Top, nullptr, TRUE);
    }
    ASSERT_TRUE(PumpUntil([] {
      return !IsZoomed(Top) && systemside::PixelAt(kTitle, 20, 20) == 0xC81E3C;
    })) << "the window never showed its background";
    Log().clear();
  }

  static inline HWND Top = nullptr;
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

// The screen is the primary monitor, the desktop the virtual screen, as the
// system measures them. BRIX_WINE_DESKTOP ("left,top,right,bottom", set by
// scripts/check-windows.sh) says what the system's desktop must be: the X
// server's screen, or a Wine desktop of another size.
TEST_F(Win32Display, TheScreenIsThePrimaryMonitorAndTheDesktopTheVirtualScreen) {
  const systemside::ScreenFacts system = systemside::Screens();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), system.width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), system.height);
  EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), system.left);
  EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), system.top);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), system.right - system.left);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), system.bottom - system.top);
  const RECT desktop = win::CurrentDisplay().VirtualScreen();
  EXPECT_EQ(desktop, (RECT{system.left, system.top, system.right, system.bottom}));
  const char* expected = std::getenv("BRIX_WINE_DESKTOP");
  ASSERT_NE(expected, nullptr) << "BRIX_WINE_DESKTOP is not set";
  RECT want{};
  ASSERT_EQ(std::sscanf(expected, "%d,%d,%d,%d", &want.left, &want.top, &want.right, &want.bottom),
            4)
      << "BRIX_WINE_DESKTOP=" << expected;
  EXPECT_EQ(desktop, want) << "the system's monitors: " << system.monitors;
}

// A DIB section the system gives without its pixels (as near the end of the
// address space) is never written through: the present raises the
// out-of-memory failure once for that size, the system's window keeps what
// it showed, and a later size that can be had shows again.
TEST_F(Win32Display, ADibSectionWithoutPixelsIsTheOutOfMemoryFailureOnce) {
  RECT before;
  GetWindowRect(Top, &before);
  struct Unhook {
    ~Unhook() { win::host::Host::FailDibSectionsForTest(false); }
  } unhook;
  win::host::Host::FailDibSectionsForTest(true);
  std::string message;
  int failures = 0;
  bool outOfMemory = false;
  // The present may come within the call that sizes the window, or later.
  const auto catching = [&](const std::function<void()>& body) {
    try {
      body();
    } catch (const Exception& e) {
      ++failures;
      message = e.Message().c_str();
      outOfMemory = dynamic_cast<const EOutOfMemory*>(&e) != nullptr;
    }
  };
  // PumpUntil, with every dispatch inside `catching`.
  const auto pumpCatching = [&](const std::function<bool()>& done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      catching([] {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&m);
          DispatchMessageA(&m);
        }
      });
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  catching([&] {
    SetWindowPos(Top, nullptr, 0, 0, before.right - before.left + 40,
                 before.bottom - before.top + 30, SWP_NOMOVE | SWP_NOZORDER);
  });
  EXPECT_TRUE(pumpCatching([&] { return failures > 0; })) << "no failure was raised";
  EXPECT_TRUE(outOfMemory) << message;
  EXPECT_NE(message.find("CreateDIBSection failed"), std::string::npos) << message;
  EXPECT_NE(message.find("Not enough memory to show the window"), std::string::npos) << message;
  // Painted again at that size: no second failure, the old pixels stay.
  InvalidateRect(Top, nullptr, TRUE);
  pumpCatching([] { return false; }, 500);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(systemside::PixelAt(kTitle, 20, 20), 0xC81E3Cu);
  // An icon needs a DIB section too.
  EXPECT_THROW(win::CurrentDisplay().SetIcon(Top->surface, gfx::Surface(16, 16, 0xFF00FF00)),
               EOutOfMemory);

  win::host::Host::FailDibSectionsForTest(false);
  catching([&] {
    SetWindowPos(Top, nullptr, 0, 0, before.right - before.left, before.bottom - before.top,
                 SWP_NOMOVE | SWP_NOZORDER);
  });
  HDC dc = GetDC(Top);
  const RECT spot{10, 10, 30, 30};
  FillSolidRect(dc, &spot, RGB(0, 128, 255));
  ReleaseDC(Top, dc);
  EXPECT_TRUE(pumpCatching([] { return systemside::PixelAt(kTitle, 15, 15) == 0x0080FF; }));
  EXPECT_EQ(failures, 1);
  InvalidateRect(Top, nullptr, TRUE);
  EXPECT_TRUE(pumpCatching([] { return systemside::PixelAt(kTitle, 15, 15) == 0xC81E3C; }));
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

// The keys that ask for the context menu reach our window system as key
// presses (Shift+F10 comes as a system key), which makes the request of
// them; the keys after them arrive as before.
TEST_F(Win32Display, TheContextMenuKeysAreOursAndLeaveTheFollowingKeysAlone) {
  struct Case {
    const char* name;
    UINT modifier;
    UINT vk;
  };
  for (const Case& c : {Case{"Shift+F10", VK_SHIFT, VK_F10}, Case{"Menu", 0, VK_APPS}}) {
    SCOPED_TRACE(c.name);
    Log().clear();
    if (c.modifier)
      systemside::TypeKeyWith(c.modifier, c.vk);
    else
      systemside::TypeKey(c.vk);
    systemside::TypeKey('B');
    EXPECT_TRUE(PumpUntil([] { return Received(WM_KEYUP, 'B'); }));
    EXPECT_TRUE(Received(WM_KEYDOWN, c.vk));
    EXPECT_TRUE(Received(WM_CONTEXTMENU, WPARAM(Top)));
    EXPECT_TRUE(Received(WM_KEYDOWN, 'B'));
  }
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

// A hint's window: a frameless popup of its owner, placed where we put it,
// never activated, with the pointer going through it to the window beneath.
TEST_F(Win32Display, ATooltipIsAnInactivePopupOfItsOwnerThatThePointerPassesThrough) {
  ASSERT_TRUE(win::SupportsTooltipWindows());
  constexpr const char* kTip = "Win32 display tooltip";
  ASSERT_EQ(systemside::ForegroundTitle(), kTitle);
  POINT origin{0, 0};
  ClientToScreen(Top, &origin);
  const RECT place{origin.x + 40, origin.y + 30, origin.x + 160, origin.y + 70};
  HWND tip =
      CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
                      "Win32DisplayTest", kTip, WS_POPUP, place.left, place.top, place.Width(),
                      place.Height(), Top, nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  ASSERT_TRUE(PumpUntil([&] { return systemside::PixelAt(kTip, 5, 5) == 0xC81E3C; }))
      << "the tooltip never showed its background";
  HDC dc = GetDC(tip);
  const RECT spot{0, 0, 20, 10};
  FillSolidRect(dc, &spot, RGB(10, 200, 90));
  ReleaseDC(tip, dc);
  ASSERT_TRUE(PumpUntil([&] { return systemside::PixelAt(kTip, 5, 5) == 0x0AC85A; }))
      << "the tooltip never showed what was presented";
  EXPECT_EQ(systemside::PixelAt(kTip, 60, 20), 0xC81E3Cu);

  const systemside::WindowFacts f = systemside::Facts(kTip);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.style & ~WS_CLIPSIBLINGS, WS_POPUP | WS_VISIBLE);  // the system adds the clipping
  EXPECT_EQ(f.exStyle, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST);
  EXPECT_EQ(f.ownerTitle, kTitle);
  EXPECT_EQ((RECT{f.left, f.top, f.right, f.bottom}), place);
  EXPECT_EQ((RECT{f.clientLeft, f.clientTop, f.clientRight, f.clientBottom}), place);
  EXPECT_TRUE(f.passesPointerThrough);
  EXPECT_TRUE(f.refusesActivation);
  EXPECT_EQ(systemside::ForegroundTitle(), kTitle) << "showing the tooltip activated it";

  // The system sends the pointer over the tooltip to our window beneath.
  systemside::MovePointer(kTip, 10, 10);
  EXPECT_TRUE(PumpUntil([&] { return ReceivedAt(Top, WM_MOUSEMOVE, POINT{50, 40}); }));
  EXPECT_FALSE(ReceivedAt(tip, WM_MOUSEMOVE, POINT{10, 10}));
  DestroyWindow(tip);
}

// Drives the system's popup menu from a thread timer of ours, which can only
// fire while the menu runs when the window system is served from within it:
// once the menu shows and `ready` holds, it types `keys`.
struct MenuDriver {
  std::vector<UINT> keys;
  std::function<bool()> ready;
  systemside::MenuFacts shown;  // the menu as the system showed it
  bool typed = false;
};

MenuDriver* Driving = nullptr;

void DriveMenu(HWND, UINT, UINT_PTR, DWORD) {
  MenuDriver& d = *Driving;
  if (d.typed) return;
  if (!d.shown.found) d.shown = systemside::ShownMenu();
  if (!d.shown.found || (d.ready && !d.ready())) return;
  d.typed = true;
  for (UINT key : d.keys) systemside::TypeKey(key);
}

std::optional<int> RunMenu(HWND owner, const std::vector<win::SystemMenuItem>& items, POINT at,
                           UINT alignment, MenuDriver& driver) {
  Driving = &driver;
  // Should nothing of ours run under the menu, it is closed after a while
  // from another thread, and the test fails on what the driver did not see.
  std::atomic<bool> done = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!done) {
      systemside::TypeKey(VK_ESCAPE);
      systemside::TypeKey(VK_ESCAPE);
    }
  });
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &DriveMenu);
  const std::optional<int> chosen = win::TrackSystemPopupMenu(owner, items, at, alignment);
  KillTimer(nullptr, timer);
  done = true;
  watchdog.join();
  Driving = nullptr;
  return chosen;
}

POINT OnScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

// The menu is the system's, built from our entries; our timers and paints go
// on while it shows, and the entry chosen with the keys is the result.
TEST_F(Win32Display, APopupMenuIsTheSystemsOwnAndAnswersTheEntryChosen) {
  const std::vector<win::SystemMenuItem> items = {
      {.caption = "&Open", .shortCut = "Ctrl+O", .id = 1, .isDefault = true},
      {.separator = true},
      {.caption = "&Checked", .id = 2, .checked = true},
      {.caption = "&Radio", .id = 3, .checked = true, .radio = true},
      {.caption = "Disabled", .id = 4, .enabled = false},
      {.caption = "Sü&b",
       .submenu = {{.caption = "&Inner", .id = 5}, {.caption = "Other", .id = 6}}},
  };
  const POINT at = OnScreen(Top, POINT{50, 40});
  MenuDriver driver;
  // Up from no selection: the last entry; Right opens its submenu on the
  // first entry of that.
  driver.keys = {VK_UP, VK_RIGHT, VK_RETURN};
  bool drawn = false;
  driver.ready = [&] {
    if (!drawn) {
      HDC dc = GetDC(Top);
      const RECT spot{10, 10, 30, 30};
      FillSolidRect(dc, &spot, RGB(0, 128, 255));
      ReleaseDC(Top, dc);
      drawn = true;
    }
    return systemside::PixelAt(kTitle, 15, 15) == 0x0080FF;
  };
  const std::optional<int> chosen = RunMenu(Top, items, at, TPM_LEFTALIGN, driver);
  ASSERT_TRUE(driver.shown.found) << "no menu of the system's showed, or our timer did not run";
  EXPECT_TRUE(driver.typed) << "what we drew under the menu never reached the screen";
  EXPECT_EQ(chosen, std::optional<int>(5));
  EXPECT_EQ(driver.shown.left, at.x);
  EXPECT_EQ(driver.shown.top, at.y);

  const auto& e = driver.shown.entries;
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].text, "&Open\tCtrl+O");
  EXPECT_TRUE(e[0].isDefault);
  EXPECT_TRUE(e[1].separator);
  EXPECT_TRUE(e[2].checked && !e[2].radio);
  EXPECT_TRUE(e[3].checked && e[3].radio);
  EXPECT_TRUE(e[4].grayed);
  for (int i : {2, 3}) EXPECT_FALSE(e[i].grayed || e[i].isDefault) << "entry " << i;
  EXPECT_FALSE(e[0].grayed);
  EXPECT_EQ(e[5].text, "Sü&b");
  ASSERT_EQ(e[5].submenu.size(), 2u);
  EXPECT_EQ(e[5].submenu[0].text, "&Inner");
}

// Escape closes the menu with nothing chosen; the alignment places it
// against the point.
TEST_F(Win32Display, APopupMenuClosedWithoutAChoiceAnswersZeroWhereverItIsAligned) {
  const std::vector<win::SystemMenuItem> items = {{.caption = "One", .id = 1},
                                                  {.caption = "Two", .id = 2}};
  const POINT at = OnScreen(Top, POINT{160, 60});
  for (UINT alignment : {TPM_LEFTALIGN, TPM_CENTERALIGN, TPM_RIGHTALIGN}) {
    SCOPED_TRACE(alignment);
    MenuDriver driver;
    driver.keys = {VK_DOWN, VK_ESCAPE};
    EXPECT_EQ(RunMenu(Top, items, at, alignment, driver), std::optional<int>(0));
    ASSERT_TRUE(driver.shown.found);
    const int left = driver.shown.left, right = driver.shown.right;
    const int expected = alignment == TPM_LEFTALIGN    ? at.x
                         : alignment == TPM_RIGHTALIGN ? at.x - (right - left)
                                                       : at.x - (right - left) / 2;
    EXPECT_NEAR(left, expected, 1);
    EXPECT_EQ(driver.shown.top, at.y);
  }
}

}  // namespace

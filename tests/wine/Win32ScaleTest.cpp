// The Win32 display in a program whose manifest declares per-monitor
// awareness (PerMonitor.manifest), under Wine with the system's DPI above 96:
// our window system works in logical pixels, the system's window is in
// device pixels, and what lies between is converted both ways. Seen from
// both sides, as in Win32DisplayTest.cpp. BRIX_WINE_LOGPIXELS (set by
// scripts/check-windows.sh, which also sets Wine's LogPixels to it) is the
// system's DPI the test expects.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <brix/graphics/Scale.h>
#include <brix/graphics/WinGdi.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/Window.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/win32/OpenWin32Display.h>

#include "SystemSide.h"

namespace {

constexpr const char* kTitle = "Win32 scale test";
constexpr COLORREF kFill = RGB(200, 30, 60);
constexpr std::uint32_t kFillPixel = 0xC81E3C, kSpotPixel = 0x0080FF;
constexpr RECT kSpot{10, 10, 30, 30};  // logical, in the client area

std::vector<MSG>& Log() {
  static std::vector<MSG> log;
  return log;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, msg, wParam, lParam, 0, {}});
  if (msg == WM_CLOSE) return 0;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool MovedTo(POINT client) {
  for (const MSG& m : Log())
    if (m.message == WM_MOUSEMOVE && GET_X_LPARAM(m.lParam) == client.x &&
        GET_Y_LPARAM(m.lParam) == client.y)
      return true;
  return false;
}

// The pointer positions that arrived, for a failure's message.
std::string Moves() {
  std::string moves;
  for (const MSG& m : Log())
    if (m.message == WM_MOUSEMOVE)
      moves += " (" + std::to_string(GET_X_LPARAM(m.lParam)) + ", " +
               std::to_string(GET_Y_LPARAM(m.lParam)) + ")";
  return moves.empty() ? "no pointer moves" : "moves:" + moves;
}

// The window's frame as the system draws it: its size around the client area.
SIZE FrameOf(const char* title) {
  const systemside::WindowFacts f = systemside::Facts(title);
  return {(f.right - f.left) - (f.clientRight - f.clientLeft),
          (f.bottom - f.top) - (f.clientBottom - f.clientTop)};
}

int Dpi(int scale120) { return scale120 * 96 / 120; }

class Win32Scale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::UseDisplay(win::OpenWin32Display());
    WNDCLASSA wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Win32ScaleTest";
    wc.background = kFill;
    RegisterClassA(&wc);
  }

  static void TearDownTestSuite() {
    if (IsWindow(Top)) DestroyWindow(Top);
    Top = nullptr;
  }

  void SetUp() override {
    const char* dpi = std::getenv("BRIX_WINE_LOGPIXELS");
    ASSERT_NE(dpi, nullptr) << "BRIX_WINE_LOGPIXELS is not set";
    SystemScale = std::atoi(dpi) * 120 / 96;
    ASSERT_GT(SystemScale, 120) << "BRIX_WINE_LOGPIXELS=" << dpi << ": no scale to test";
    if (!IsWindow(Top)) {
      Top = CreateWindowExA(0, "Win32ScaleTest", kTitle, WS_OVERLAPPEDWINDOW, 100, 80, 330, 240,
                            nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(Top, nullptr);
      ShowWindow(Top, SW_SHOWNORMAL);
    }
    ASSERT_TRUE(PumpUntil([] { return systemside::PixelAt(kTitle, 4, 4) == kFillPixel; }))
        << "the window never showed its background";
    Log().clear();
  }

  // Draws the spot and waits until the system shows it; false when it never does.
  static bool DrawSpot(int scale) {
    HDC dc = GetDC(Top);
    FillSolidRect(dc, &kSpot, RGB(0, 128, 255));
    ReleaseDC(Top, dc);
    return PumpUntil([scale] {
      return systemside::PixelAt(kTitle, gfx::ToDevice(kSpot.left, scale),
                                 gfx::ToDevice(kSpot.top, scale)) == kSpotPixel;
    });
  }

  // The system's window at `scale`: its client area is the device size of
  // ours, the spot covers the device pixels of its logical ones and no more.
  static void ExpectShownAt(int scale) {
    RECT ours;
    GetClientRect(Top, &ours);
    int width = 0, height = 0;
    ASSERT_TRUE(systemside::ClientSize(kTitle, width, height));
    const SIZE device = gfx::DeviceSize({ours.right, ours.bottom}, scale);
    EXPECT_EQ(width, device.cx);
    EXPECT_EQ(height, device.cy);
    ASSERT_TRUE(DrawSpot(scale)) << "the spot never showed";
    const RECT spot = gfx::ToDevice(kSpot, scale);
    for (const POINT p : {POINT{spot.left, spot.top}, POINT{spot.right - 1, spot.bottom - 1},
                          POINT{spot.left, spot.bottom - 1}})
      EXPECT_EQ(systemside::PixelAt(kTitle, p.x, p.y), kSpotPixel) << p.x << ", " << p.y;
    for (const POINT p : {POINT{spot.left - 1, spot.top}, POINT{spot.right, spot.bottom - 1},
                          POINT{spot.left, spot.bottom}})
      EXPECT_EQ(systemside::PixelAt(kTitle, p.x, p.y), kFillPixel) << p.x << ", " << p.y;
  }

  // The pointer moved to about `device` arrives at the logical pixel drawn
  // over the device pixel the system has it at (the system's input may land
  // a pixel off the one asked for).
  static void ExpectPointerMapsAt(POINT device, int scale) {
    Log().clear();
    systemside::MovePointer(kTitle, device.x, device.y);
    POINT at{};
    EXPECT_TRUE(PumpUntil([&] {
      systemside::PointerIn(kTitle, at.x, at.y);
      return MovedTo(gfx::ToLogical(at, scale));
    })) << "the system has the pointer at "
        << at.x << ", " << at.y << "; " << Moves();
    EXPECT_LE(std::abs(at.x - device.x) + std::abs(at.y - device.y), 2);
  }

  static inline HWND Top = nullptr;
  int SystemScale = 0;
};

// The program takes part: its window has the system's DPI, and shows our
// logical client area and drawing at that scale.
TEST_F(Win32Scale, TheWindowHasTheSystemsScaleAndShowsOurDrawingAtIt) {
  EXPECT_EQ(systemside::DpiOf(kTitle), unsigned(Dpi(SystemScale)));
  EXPECT_EQ(win::CurrentDisplay().SurfaceScale(Top->surface), SystemScale);
  ExpectShownAt(SystemScale);
}

// Pointer positions and the screen's measures arrive in logical pixels: a
// device pixel maps to the logical pixel drawn over it.
TEST_F(Win32Scale, ThePointerAndTheScreenArriveInLogicalPixels) {
  for (const POINT device : {POINT{101, 61}, POINT{100, 60}, POINT{7, 3}}) {
    SCOPED_TRACE(std::to_string(device.x) + ", " + std::to_string(device.y));
    ExpectPointerMapsAt(device, SystemScale);
  }
  const systemside::ScreenFacts system = systemside::Screens();
  const SIZE screen = gfx::LogicalSize({system.width, system.height}, SystemScale);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screen.cx);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screen.cy);
  EXPECT_EQ(win::CurrentDisplay().VirtualScreen().Width(),
            gfx::ToLogical(system.right - system.left, SystemScale));
}

// Size limits reach the system as the device sizes of the logical ones, and
// a hint's window is placed at the device place of its logical one.
TEST_F(Win32Scale, SizeLimitsAndAHintsPlaceReachTheSystemInDevicePixels) {
  win::CurrentDisplay().SetSizeLimits(Top->surface, {200, 120}, {600, 400});
  const systemside::TrackSizes track = systemside::TrackSizesOf(kTitle);
  for (const auto& [logical, got, gotHeight] :
       {std::tuple{SIZE{200, 120}, track.minWidth, track.minHeight},
        std::tuple{SIZE{600, 400}, track.maxWidth, track.maxHeight}}) {
    const SIZE device = gfx::DeviceSize(logical, SystemScale);
    const SIZE frame = FrameOf(kTitle);
    EXPECT_EQ(got, device.cx + frame.cx) << "limit " << logical.cx;
    EXPECT_EQ(gotHeight, device.cy + frame.cy) << "limit " << logical.cy;
  }
  win::CurrentDisplay().SetSizeLimits(Top->surface, {0, 0}, {0, 0});

  ASSERT_TRUE(win::SupportsTooltipWindows());
  constexpr const char* kTip = "Win32 scale tooltip";
  POINT origin{0, 0};
  ClientToScreen(Top, &origin);
  const RECT place{origin.x + 40, origin.y + 30, origin.x + 161, origin.y + 71};
  HWND tip =
      CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
                      "Win32ScaleTest", kTip, WS_POPUP, place.left, place.top, place.Width(),
                      place.Height(), Top, nullptr, nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(PumpUntil([&] { return systemside::PixelAt(kTip, 2, 2) == kFillPixel; }));
  const systemside::WindowFacts f = systemside::Facts(kTip);
  const POINT at = gfx::ToDevice(POINT{place.left, place.top}, SystemScale);
  const SIZE size = gfx::DeviceSize({place.Width(), place.Height()}, SystemScale);
  EXPECT_EQ((RECT{f.clientLeft, f.clientTop, f.clientRight, f.clientBottom}),
            (RECT{at.x, at.y, at.x + size.cx, at.y + size.cy}));
  DestroyWindow(tip);
}

// The system's popup menu opens at the device point of the logical one.
TEST_F(Win32Scale, APopupMenuOpensAtTheDevicePointOfOurs) {
  POINT at{60, 40};
  ClientToScreen(Top, &at);
  static systemside::MenuFacts shown;
  shown = {};
  std::atomic<bool> done = false;
  std::thread watchdog([&] {  // should our timer never run under the menu
    for (int i = 0; i < 250 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!done) systemside::TypeKey(VK_ESCAPE);
  });
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    if (shown.found) return;
    shown = systemside::ShownMenu();
    if (shown.found) systemside::TypeKey(VK_ESCAPE);
  });
  const std::optional<int> chosen =
      win::TrackSystemPopupMenu(Top, {{.caption = "One", .id = 1}}, at, TPM_LEFTALIGN);
  KillTimer(nullptr, timer);
  done = true;
  watchdog.join();
  EXPECT_EQ(chosen, std::optional<int>(0));
  ASSERT_TRUE(shown.found);
  EXPECT_EQ(shown.left, gfx::ToDevice(at.x, SystemScale));
  EXPECT_EQ(shown.top, gfx::ToDevice(at.y, SystemScale));
}

// WM_DPICHANGED, as the system sends it when the window moves to a monitor
// of another DPI (Wine has one DPI for every monitor and sends none: the
// test sends it): the window takes the new scale, keeps its logical client
// size and size limits, goes to the place suggested, paints anew at the new
// scale, and the pointer maps at it.
TEST_F(Win32Scale, ADpiChangeKeepsTheLogicalSizeAndPaintsAtTheNewScale) {
  RECT before;
  GetClientRect(Top, &before);
  win::CurrentDisplay().SetSizeLimits(Top->surface, {200, 120}, {0, 0});
  for (const int scale : {180, 150, 120, 360, SystemScale}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const int left = 50 + scale / 10, top = 40 + scale / 20;
    systemside::ChangeDpi(kTitle, unsigned(Dpi(scale)), left, top, left + 300, top + 200);
    ASSERT_TRUE(PumpUntil([&] {
      return win::CurrentDisplay().SurfaceScale(Top->surface) == scale &&
             systemside::PixelAt(kTitle, 1, 1) == kFillPixel;
    })) << "never painted at the new scale";
    RECT ours;
    GetClientRect(Top, &ours);
    EXPECT_EQ(ours, before) << "the logical client size changed";
    const systemside::WindowFacts f = systemside::Facts(kTitle);
    EXPECT_EQ(f.left, left);
    EXPECT_EQ(f.top, top);
    ExpectShownAt(scale);
    const SIZE min = gfx::DeviceSize({200, 120}, scale), frame = FrameOf(kTitle);
    EXPECT_EQ(systemside::TrackSizesOf(kTitle).minWidth, min.cx + frame.cx);
    EXPECT_EQ(systemside::TrackSizesOf(kTitle).minHeight, min.cy + frame.cy);
    ExpectPointerMapsAt(gfx::ToDevice(POINT{51, 33}, scale), scale);
  }
  win::CurrentDisplay().SetSizeLimits(Top->surface, {0, 0}, {0, 0});
}

}  // namespace

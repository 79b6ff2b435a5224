// A fresh headless display per test, a recording window procedure whose
// answers a test can override, and helpers to run the loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include <brix/graphics/WinGdi.h>
#include <brix/windows/WinUser.h>
#include <brix/windows/Window.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

namespace testwin {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// One log per process, in the order the windows received their messages. Tests clear it after
// their setup so that indices and searches cover just the step under test.
inline std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

inline Hook& CurrentHook() {
  static Hook hook;
  return hook;
}

// Logs before asking the hook, so a message is on record even when the hook answers it or throws
// from it. A hook that returns nullopt lets DefWindowProcA handle the message.
inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, msg, wParam, lParam});
  if (CurrentHook())
    if (auto r = CurrentHook()(hwnd, msg, wParam, lParam)) return *r;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Class names registered once per process.
inline constexpr const char* kPlain = "TestPlain";    // no background, no double clicks
inline constexpr const char* kFilled = "TestFilled";  // red background, double clicks
inline constexpr const char* kRedraw = "TestRedraw";  // CS_HREDRAW | CS_VREDRAW
inline constexpr COLORREF kFill = RGB(200, 0, 0);

// Registering a class name twice fails, so the flag keeps the per-test SetUp from repeating it.
inline void RegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // One structure serves all three classes and carries its fields forward: kRedraw has to reset
  // the background set for kFilled, and it keeps the arrow cursor.
  WNDCLASSA wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = kPlain;
  RegisterClassA(&wc);
  wc.lpszClassName = kFilled;
  wc.style = CS_DBLCLKS;
  wc.background = kFill;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  wc.lpszClassName = kRedraw;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.background = CLR_NONE;
  RegisterClassA(&wc);
}

class WindowTest : public ::testing::Test {
 protected:
  // Clears the hook last, so a derived fixture must call this before it installs its own.
  void SetUp() override {
    display = &win::UseHeadlessDisplay();
    win::SetTimerLimit(1000);
    RegisterTestClasses();
    Log().clear();
    CurrentHook() = nullptr;
  }
  void TearDown() override {
    // Hooks capture the test object or its locals, and the windows destroyed next may still send
    // messages through RecordingProc.
    CurrentHook() = nullptr;
    win::UseHeadlessDisplay();  // destroys what the test left
  }

  // The default outer rectangle is 440 x 201, which leaves a client area of 432 x 167.
  HWND TopLevel(const char* cls = kFilled, RECT outer = {100, 50, 540, 251},
                DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowExA(0, cls, "Test", style, outer.left, outer.top, outer.Width(),
                           outer.Height(), nullptr, nullptr, nullptr, nullptr);
  }
  HWND Child(HWND parent, RECT r, const char* cls = kPlain, DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowExA(0, cls, "", style, r.left, r.top, r.Width(), r.Height(), parent, nullptr,
                           nullptr, nullptr);
  }

  // Handles everything queued and injected, as the program's loop would.
  void Pump() {
    MSG m;
    for (;;) {
      // Empties the queue before looking at injected input. Handling a message may queue more, so
      // the loop ends when a pass leaves both empty.
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (!display->HasPendingInput()) return;
      WaitMessage();  // lets injected delays pass
    }
  }

  std::vector<UINT> MessagesTo(HWND hwnd, std::initializer_list<UINT> only) const {
    std::vector<UINT> out;
    // The result follows the log's order; the order of the filter list has no effect.
    for (const Logged& l : Log())
      if (l.hwnd == hwnd && std::find(only.begin(), only.end(), l.msg) != only.end())
        out.push_back(l.msg);
    return out;
  }

  const win::HeadlessDisplay::SurfaceState& Screen(HWND top) {
    // Dereferences without a check: the window must still exist and its surface must be known to
    // the display.
    return *display->Find(SurfaceOf(top));
  }
  static win::SurfaceId SurfaceOf(HWND top) { return top->surface; }

  win::HeadlessDisplay* display = nullptr;
};

}  // namespace testwin

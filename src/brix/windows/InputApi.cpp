// Capture, focus and cursor calls.
#include <array>
#include <utility>

#include <brix/windows/InputRouter.h>
#include <brix/windows/System.h>

using win::CursorKind;
using win::System;

namespace {

bool Live(HWND hwnd) { return System::Get().IsLive(hwnd); }

struct StandardCursor {
  WORD id;
  win::Cursor cursor;
};

// The static table lasts as long as the program, so a handle into it stays valid and one id gives
// one pointer, which SetCursor's comparison relies on.
const std::array<StandardCursor, 14>& StandardCursors() {
  static const std::array<StandardCursor, 14> table{{
      {32512, {CursorKind::Arrow}},
      {32513, {CursorKind::IBeam}},
      {32514, {CursorKind::Wait}},
      {32515, {CursorKind::Cross}},
      {32516, {CursorKind::UpArrow}},
      {32642, {CursorKind::SizeNWSE}},
      {32643, {CursorKind::SizeNESW}},
      {32644, {CursorKind::SizeWE}},
      {32645, {CursorKind::SizeNS}},
      {32646, {CursorKind::SizeAll}},
      {32648, {CursorKind::No}},
      {32649, {CursorKind::Hand}},
      {32650, {CursorKind::AppStarting}},
      {32651, {CursorKind::Help}},
  }};
  return table;
}

}  // namespace

HWND SetCapture(HWND hwnd) {
  auto& input = System::Get().input;
  HWND old = Live(input.capture) ? input.capture : nullptr;
  if (!Live(hwnd)) return old;
  // Stored before the old holder is told, so its WM_CAPTURECHANGED handler already sees the new
  // window in GetCapture.
  input.capture = hwnd;
  if (old && old != hwnd) SendMessageA(old, WM_CAPTURECHANGED, 0, LPARAM(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  auto& input = System::Get().input;
  HWND old = Live(input.capture) ? input.capture : nullptr;
  input.capture = nullptr;
  if (old) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  auto& input = System::Get().input;
  return Live(input.capture) ? input.capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
  auto& input = System::Get().input;
  HWND old = Live(input.focus) ? input.focus : nullptr;
  // Null passes and clears the focus. A window whose root is a tooltip or popup menu is refused,
  // and the focus stays where it was.
  if (hwnd && (!Live(hwnd) || hwnd->Root()->Kind() != win::SurfaceKind::Toplevel)) return nullptr;
  if (old == hwnd) return old;
  // Sent while input.focus still names the old window, so GetFocus in its handler returns that
  // one.
  if (old) SendMessageA(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
  input.focus = hwnd;
  if (hwnd) {
    // Clearing the focus skips this, so the active window stays as it was.
    input.active = hwnd->Root();
    SendMessageA(hwnd, WM_SETFOCUS, WPARAM(old), 0);
  }
  return old;
}

HWND GetFocus() {
  auto& input = System::Get().input;
  return Live(input.focus) ? input.focus : nullptr;
}

HWND GetActiveWindow() {
  auto& input = System::Get().input;
  return Live(input.active) ? input.active : nullptr;
}

HWND WindowFromPoint(POINT pt) {
  const auto& tops = System::Get().TopLevels();
  // The last in the list is taken as topmost. Right and bottom edges are outside: a client area
  // from 100 to 200 holds 199 but not 200. Tooltips are passed over to reach the window beneath.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    win::Window* w = *it;
    RECT c = w->ClientRectInParent();
    if (!w->IsShowing() || w->IsTooltip() || pt.x < c.left || pt.y < c.top || pt.x >= c.right ||
        pt.y >= c.bottom)
      continue;
    return win::ChildAt(w, POINT{pt.x - c.left, pt.y - c.top});
  }
  return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance || !IS_INTRESOURCE(name)) return nullptr;
  WORD id = WORD(std::uintptr_t(name));
  for (const StandardCursor& c : StandardCursors())
    if (c.id == id) return &c.cursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto& input = System::Get().input;
  HCURSOR old = input.cursor;
  input.cursor = cursor;
  // The choice is kept even without a display; setting the same cursor again does not trouble the
  // display.
  if (old != cursor && System::Get().HasDisplay()) input.ApplyCursor();
  return old;
}

HCURSOR GetCursor() { return System::Get().input.cursor; }

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = System::Get().input.pointer;
  return TRUE;
}

// Must equal kDoubleClickMs in InputRouter.cpp, the limit by which double clicks are judged.
UINT GetDoubleClickTime() { return 500; }

short GetKeyState(int vk) {
  const auto& input = System::Get().input;
  bool down = false;
  switch (vk) {
    case VK_LBUTTON:
      down = input.buttons & MK_LBUTTON;
      break;
    case VK_RBUTTON:
      down = input.buttons & MK_RBUTTON;
      break;
    case VK_MBUTTON:
      down = input.buttons & MK_MBUTTON;
      break;
    default:
      down = vk >= 0 && input.KeyDown(UINT(vk));
      break;
  }
  // 0x8000 makes the short negative, so callers can test for < 0; the low toggle bit is never set.
  return down ? short(0x8000) : 0;
}

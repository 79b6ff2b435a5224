// The window calls: thin checks in front of WindowTree and the window fields.
#include <algorithm>
#include <cstring>

#include <brix/windows/System.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/WindowTree.h>

using win::System;
using win::Window;
using win::WindowTree;

namespace {
// Callers here test a handle with this before following it as a pointer.
bool Live(HWND hwnd) { return System::Get().IsLive(hwnd); }
}  // namespace

// Returns 0 on failure, and the counter moves on only when AddClass accepts the class. The atom
// serves as a success value: CreateWindowExA refuses integer class names, so windows must be
// created with the string.
WORD RegisterClassA(const WNDCLASSA* wc) {
  static WORD atom = 0xC000;
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) return 0;
  win::WindowClass cls{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hCursor, wc->background};
  return System::Get().AddClass(std::move(cls)) ? atom++ : 0;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  return className && System::Get().RemoveClass(className);
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
  const win::WindowClass* cls = className ? System::Get().FindClass(className) : nullptr;
  if (!cls || !wc) return FALSE;
  *wc = WNDCLASSA{};
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->hCursor = cls->cursor;
  wc->background = cls->background;
  // Points into the registered class's own string, so the pointer must not be used after that
  // class is removed.
  wc->lpszClassName = cls->name.c_str();
  return TRUE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param) {
  if (!className || IS_INTRESOURCE(className)) return nullptr;
  CREATESTRUCTA cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = LONG_PTR(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  HWND hwnd = WindowTree::Create(cs);
  // For a child window the menu argument carries its identifier. A failed creation returns null
  // and has no field to set.
  if (hwnd && (style & WS_CHILD)) hwnd->id = LONG_PTR(menu);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) { return WindowTree::Destroy(hwnd); }
BOOL IsWindow(HWND hwnd) { return Live(hwnd); }

BOOL IsChild(HWND parent, HWND hwnd) {
  // IsInSubtreeOf counts a window as inside itself, hence the separate inequality test.
  return Live(parent) && Live(hwnd) && hwnd != parent && hwnd->IsInSubtreeOf(parent);
}

HWND GetParent(HWND hwnd) {
  if (!Live(hwnd)) return nullptr;
  // A top-level window has no parent and yields its owner, which may be null.
  return hwnd->parent ? hwnd->parent : hwnd->owner;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  // A null newParent is passed on, while a non-null one must be a live window.
  if (!Live(hwnd) || (newParent && !Live(newParent))) return nullptr;
  return WindowTree::SetParent(hwnd, newParent);
}

HWND GetAncestorRoot(HWND hwnd) { return Live(hwnd) ? hwnd->Root() : nullptr; }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!Live(hwnd)) return FALSE;
  // Position and size become edges: x 10, y 20, cx 300, cy 200 give {10, 20, 310, 220}.
  return WindowTree::SetPos(hwnd, insertAfter, RECT{x, y, x + cx, y + cy}, flags, false);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // SWP_NOZORDER goes with the null insertAfter below, so that a move leaves the stacking order
  // alone.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!Live(hwnd) || !rect) return FALSE;
  SIZE s = hwnd->ClientSize();
  *rect = {0, 0, s.cx, s.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!Live(hwnd) || !rect) return FALSE;
  if (hwnd->IsTopLevel()) {
    *rect = hwnd->rect;
  } else {
    // The stored rectangle is relative to the parent's client area, so the parent's origin is
    // added, not the window's own, which would count the child's offset twice.
    POINT o = hwnd->parent->ClientOriginOnScreen();
    *rect = {hwnd->rect.left + o.x, hwnd->rect.top + o.y, hwnd->rect.right + o.x,
             hwnd->rect.bottom + o.y};
  }
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  if (!Live(hwnd) || !pt) return FALSE;
  POINT o = hwnd->ClientOriginOnScreen();
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  if (!Live(hwnd) || !pt) return FALSE;
  POINT o = hwnd->ClientOriginOnScreen();
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

// A null or dead handle stands for the screen, with origin (0, 0). From origin (100, 50) to origin
// (30, 20), each point moves by (70, 30), and the result holds 70 in the low word and 30 in the
// high word.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a = Live(from) ? from->ClientOriginOnScreen() : POINT{};
  POINT b = Live(to) ? to->ClientOriginOnScreen() : POINT{};
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The WORD casts stop the sign bits of a negative dx from overwriting the dy half.
  return int(WORD(dx)) | (int(WORD(dy)) << 16);
}

// Takes the insets from the function that Window::Insets uses for top-level windows, so a
// top-level window given the resulting size has the requested client size. The menu argument is
// ignored.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  *rect = win::InflateByInsets(*rect, win::FrameInsets(style, exStyle));
  return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmd) { return Live(hwnd) && WindowTree::Show(hwnd, cmd); }
// Asks about the ancestors as well: a child with WS_VISIBLE inside a hidden parent gives FALSE.
BOOL IsWindowVisible(HWND hwnd) { return Live(hwnd) && hwnd->IsShowing(); }
BOOL IsZoomed(HWND hwnd) { return Live(hwnd) && hwnd->IsMaximized(); }
BOOL IsIconic(HWND hwnd) { return Live(hwnd) && hwnd->IsMinimized(); }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  // The caller must fill in length beforehand, or the call fails and writes nothing.
  if (!Live(hwnd) || !wp || wp->length != sizeof(WINDOWPLACEMENT)) return FALSE;
  wp->flags = 0;
  // Minimised is tested first, so a window with both style bits reports SW_SHOWMINIMIZED.
  wp->showCmd = hwnd->IsMinimized()   ? SW_SHOWMINIMIZED
                : hwnd->IsMaximized() ? SW_SHOWMAXIMIZED
                                      : SW_SHOWNORMAL;
  wp->ptMinPosition = {-1, -1};
  wp->ptMaxPosition = {-1, -1};
  wp->rcNormalPosition = hwnd->IsTopLevel() ? hwnd->normalRect : hwnd->rect;
  return TRUE;
}

// Returns whether the window was disabled before the call, not whether the call succeeded, so
// FALSE also comes back for a dead handle.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  if (!Live(hwnd)) return FALSE;
  bool wasDisabled = !hwnd->IsEnabled();
  // No change means no WM_ENABLE: enabling an enabled window compares false with false and returns
  // FALSE here.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable)
    hwnd->style &= ~WS_DISABLED;
  else
    hwnd->style |= WS_DISABLED;
  SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // The WM_ENABLE handler may have destroyed the window, so the handle is checked again before its
  // fields are read.
  if (enable && Live(hwnd) && hwnd->closeHeld) {
    // Cleared before posting, so one held request produces one SC_CLOSE.
    hwnd->closeHeld = false;
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) { return Live(hwnd) && hwnd->IsEnabled(); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!Live(hwnd)) return FALSE;
  // Goes through the window procedure instead of writing the text field, so a control can handle
  // its own text. Null text is sent as an empty string.
  return SendMessageA(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")) != 0;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  // A negative size would turn into a huge unsigned WPARAM, so it is refused here.
  if (!Live(hwnd) || !buffer || size <= 0) return 0;
  return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  return Live(hwnd) ? int(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  // A dead handle and an unknown index both give 0, which a stored value may also be.
  if (!Live(hwnd)) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return LONG_PTR(hwnd->proc);
    case GWLP_ID:
      return hwnd->id;
    case GWL_STYLE:
      return LONG_PTR(hwnd->style);
    case GWL_EXSTYLE:
      return LONG_PTR(hwnd->exStyle);
    case GWLP_USERDATA:
      return hwnd->userData;
    default:
      return 0;
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  if (!Live(hwnd)) return 0;
  // Read before the switch overwrites the field. For GWLP_WNDPROC this hands the caller the
  // previous procedure, which a replacement needs in order to forward messages.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      hwnd->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_ID:
      hwnd->id = value;
      break;
    case GWL_STYLE:
      // Only the field changes here: no message is sent and nothing is moved or repainted, though
      // later inset, visibility and clipping queries use the new bits at once.
      hwnd->style = DWORD(value);
      break;
    case GWL_EXSTYLE:
      hwnd->exStyle = DWORD(value);
      break;
    case GWLP_USERDATA:
      hwnd->userData = value;
      break;
    default:
      return 0;
  }
  return old;
}

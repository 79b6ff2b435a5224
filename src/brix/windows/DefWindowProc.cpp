// The default handling of every message a window procedure passes on.
#include <algorithm>
#include <cstring>

#include <brix/base/SysUtils.h>
#include <brix/graphics/WinGdi.h>
#include <brix/windows/PaintCycle.h>
#include <brix/windows/SizeLoop.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowTree.h>

using win::System;
using win::Window;

namespace {

// Answers 1 only when it filled the client area; with CLR_NONE as the class background, or without
// a DC, the 0 says that nothing was erased.
LRESULT EraseBackground(HWND hwnd, HDC dc) {
  COLORREF bg = hwnd->cls->background;
  if (bg == CLR_NONE || !dc) return 0;
  RECT r;
  GetClientRect(hwnd, &r);
  FillSolidRect(dc, &r, bg);
  return 1;
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The parent is asked first, and a nonzero answer ends the search. When the parents also pass
  // the message on to here, the request climbs to the top before any class cursor is tried, so an
  // outer window can override an inner one.
  if (hwnd->parent && SendMessageA(hwnd->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (LOWORD(std::uintptr_t(lParam)) != HTCLIENT) return FALSE;
  HCURSOR cursor = hwnd->cls->cursor;
  if (!cursor) return FALSE;
  SetCursor(cursor);
  return TRUE;
}

// Turns one position change into WM_MOVE and WM_SIZE, skipping whichever the flags rule out. A
// window procedure that handles WM_WINDOWPOSCHANGED without passing it on does not get these two
// from here.
void PosChanged(HWND hwnd, const WINDOWPOS* wp) {
  if (!(wp->flags & SWP_NOMOVE)) {
    RECT c = hwnd->ClientRectInParent();
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
  }
  // The WM_MOVE handler may have destroyed the window, so it is checked again before its size is
  // read.
  if (!(wp->flags & SWP_NOSIZE) && win::System::Get().IsLive(hwnd)) {
    WPARAM kind = hwnd->IsMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SIZE s = hwnd->ClientSize();
    SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(s.cx, s.cy));
  }
}

LRESULT SetText(HWND hwnd, const char* text) {
  hwnd->text = text ? text : "";
  if (hwnd->surface) System::Get().display().SetTitle(hwnd->surface, hwnd->text);
  return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM size, char* buffer) {
  if (!buffer || size == 0) return 0;
  // The size counts the terminating null: for the text "Caption" and a size of 5, four characters
  // are copied, buffer[4] becomes the null and 4 is returned.
  std::size_t n = std::min<std::size_t>(hwnd->text.size(), size - 1);
  std::memcpy(buffer, hwnd->text.data(), n);
  buffer[n] = '\0';
  return LRESULT(n);
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam) {
  // The low four bits are masked off to find the command, because SC_SIZE carries a detail there
  // that is handed to the size loop.
  switch (wParam & 0xFFF0) {
    case SC_SIZE:
      win::SizeLoop::Run(hwnd, int(wParam & 0x0F));
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_MAXIMIZE);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

// The right button's release and the menu keys ask for the context menu;
// a window that does not answer it passes the request to its parent.
LRESULT ContextMenuRequest(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_RBUTTONUP: {
      // The mouse message holds client coordinates while WM_CONTEXTMENU takes screen ones: with
      // the client origin at (100, 50), a release at (10, 5) is sent as (110, 55).
      POINT o = hwnd->ClientOriginOnScreen();
      return SendMessageA(hwnd, WM_CONTEXTMENU, WPARAM(hwnd),
                          MAKELPARAM(o.x + GET_X_LPARAM(lParam), o.y + GET_Y_LPARAM(lParam)));
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // GetKeyState is negative while the key is down. The -1 in place of a position marks a
      // request from the keyboard.
      if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0))
        return SendMessageA(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), LPARAM(-1));
      return 0;
    default:  // WM_CONTEXTMENU
      // Each child that leaves the message to the default handling sends it one parent up; at a
      // window that is not a child the climb ends with 0.
      return hwnd->IsChild() ? SendMessageA(hwnd->parent, msg, wParam, lParam) : 0;
  }
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Has to come before the switch, since the cases read through hwnd and a handler may pass on a
  // message after destroying its window.
  if (!System::Get().IsLive(hwnd)) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName) hwnd->text = cs->lpszName;
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_BACKBUFFERFAILED:
      // Both sizes travel packed as two 16-bit halves: wParam holds the size that was wanted,
      // lParam the part that still shows.
      throw EOutOfMemory(
          Format("Not enough memory to draw the window at %d x %d pixels; it shows its top-left "
                 "%d x %d until it is made smaller",
                 GET_X_LPARAM(LPARAM(wParam)), GET_Y_LPARAM(LPARAM(wParam)), GET_X_LPARAM(lParam),
                 GET_Y_LPARAM(lParam)));
    case WM_ERASEBKGND:
      return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
      // Nothing is drawn between the two calls, but the pair is still needed: it validates the
      // update region, without which WM_PAINT would keep coming.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETCURSOR:
      return SetCursorDefault(hwnd, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
      PosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SETTEXT:
      return SetText(hwnd, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
      return GetText(hwnd, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
      // Leaves out the terminating null, so a buffer for WM_GETTEXT needs one byte more than this.
      return LRESULT(hwnd->text.size());
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wParam);
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CONTEXTMENU:
      return ContextMenuRequest(hwnd, msg, wParam, lParam);
    default:
      return 0;
  }
}

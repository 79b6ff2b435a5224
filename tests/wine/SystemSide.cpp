/*
 * Finds a top-level window by its title and reads or drives it with the system's own calls: client
 * size, pixels, synthetic input and posted commands. No handle is kept between calls, so the title
 * has to identify one window for as long as a test uses it.
 */
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include "SystemSide.h"

namespace systemside {

namespace {

HWND Find(const std::string& title) { return FindWindowA(nullptr, title.c_str()); }

}  // namespace

bool ClientSize(const std::string& title, int& width, int& height) {
  RECT r;
  HWND hwnd = Find(title);
  if (!hwnd || !GetClientRect(hwnd, &r)) return false;
  width = r.right;
  height = r.bottom;
  return true;
}

std::uint32_t PixelAt(const std::string& title, int x, int y) {
  HWND hwnd = Find(title);
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  // A COLORREF keeps red in its lowest byte, so the channels are put in reverse order: RGB(200,
  // 30, 60) comes back as 0xC81E3C.
  return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The input goes to whichever window has the keyboard focus; no title is involved.
void TypeKey(unsigned vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = WORD(vk);
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void MovePointer(const std::string& title, int x, int y) {
  POINT p{x, y};
  ClientToScreen(Find(title), &p);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  // Absolute positions run from 0 to 65535 across the screen, and half the width is added to
  // round. On a screen 1024 wide, x = 1023 gives 65535.
  in.mi.dx =
      (p.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy =
      (p.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
}

bool CursorIsSizeNWSE() { return GetCursor() == LoadCursorW(nullptr, IDC_SIZENWSE); }

void Maximize(const std::string& title) {
  // Posted, not sent: the call returns before the window has reacted, so the caller must let
  // messages be handled first.
  PostMessageW(Find(title), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void RequestClose(const std::string& title) {
  PostMessageW(Find(title), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace systemside

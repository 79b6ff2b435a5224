/*
 * Looks up a window by its title on each call, then asks the system or the window itself about it,
 * or acts on it. Questions are sent and wait for the window's answer, while maximising and closing
 * are posted and return at once. Keys and pointer moves enter the system's input stream, so keys
 * reach whatever has the focus, not a window named by title.
 */
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstring>
#include <utility>

#include "SystemSide.h"

namespace systemside {

namespace {

HWND Find(const std::string& title) { return FindWindowA(nullptr, title.c_str()); }

std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // A length of -1 makes n count the terminator, which the resize below drops: "Open" gives n = 5
  // and a string of 4. The 1 on failure leaves that resize something to remove, giving an empty
  // string.
  std::string out(std::size_t(n > 0 ? n : 1), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

std::vector<MenuEntryFacts> EntriesOf(HMENU menu) {
  std::vector<MenuEntryFacts> entries;
  const int count = GetMenuItemCount(menu);
  // Asked by position, to compare with i below. With no default item the answer is -1, which as
  // UINT matches no index.
  const UINT byDefault = GetMenuDefaultItem(menu, TRUE, 0);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    // One less than the buffer, leaving room for the terminator.
    info.cch = 255;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) continue;
    MenuEntryFacts e;
    e.text = Utf8(text);
    e.separator = (info.fType & MFT_SEPARATOR) != 0;
    e.radio = (info.fType & MFT_RADIOCHECK) != 0;
    e.grayed = (info.fState & MFS_GRAYED) != 0;
    e.checked = (info.fState & MFS_CHECKED) != 0;
    e.isDefault = byDefault == UINT(i);
    // Submenus are read recursively, whether or not they are open on screen.
    if (info.hSubMenu) e.submenu = EntriesOf(info.hSubMenu);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string TitleOf(HWND hwnd) {
  char text[256] = {};
  if (hwnd) GetWindowTextA(hwnd, text, int(sizeof(text)));
  return text;
}

}  // namespace

WindowFacts Facts(const std::string& title) {
  WindowFacts f;
  HWND hwnd = Find(title);
  if (!hwnd) return f;
  f.found = true;
  f.style = static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE));
  f.exStyle = static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  f.ownerTitle = TitleOf(GetWindow(hwnd, GW_OWNER));
  RECT r;
  GetWindowRect(hwnd, &r);
  f.left = r.left;
  f.top = r.top;
  f.right = r.right;
  f.bottom = r.bottom;
  GetClientRect(hwnd, &r);
  // A client rectangle starts at 0, 0, so its right and bottom are a size; the mapped origin
  // places it on screen.
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  f.clientLeft = o.x;
  f.clientTop = o.y;
  f.clientRight = o.x + r.right;
  f.clientBottom = o.y + r.bottom;
  // WM_NCHITTEST takes screen coordinates: edges at 100 and 420 give a centre x of 260.
  const LPARAM centre = MAKELPARAM((f.left + f.right) / 2, (f.top + f.bottom) / 2);
  f.passesPointerThrough = SendMessageW(hwnd, WM_NCHITTEST, 0, centre) == HTTRANSPARENT;
  // Asks what a left click in the client area would do, without a click taking place.
  f.refusesActivation = SendMessageW(hwnd, WM_MOUSEACTIVATE, WPARAM(GetWindow(hwnd, GW_OWNER)),
                                     MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)) == MA_NOACTIVATE;
  return f;
}

MenuFacts ShownMenu() {
  MenuFacts f;
  HWND hwnd = nullptr;
  // Each search resumes after the last window found, passing over hidden menu windows; a null
  // result ends it.
  while ((hwnd = FindWindowExW(nullptr, hwnd, L"#32768", nullptr)))
    if (IsWindowVisible(hwnd)) break;
  if (!hwnd) return f;
  f.found = true;
  RECT r;
  GetWindowRect(hwnd, &r);
  f.left = r.left;
  f.top = r.top;
  f.right = r.right;
  f.bottom = r.bottom;
  if (HMENU menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0)))
    f.entries = EntriesOf(menu);
  return f;
}

std::string ForegroundTitle() { return TitleOf(GetForegroundWindow()); }

ScreenFacts Screens() {
  ScreenFacts f;
  f.width = GetSystemMetrics(SM_CXSCREEN);
  f.height = GetSystemMetrics(SM_CYSCREEN);
  // The virtual screen's origin is negative when a monitor lies left of or above the primary one:
  // -1920 with a width of 3840 gives a right edge of 1920.
  f.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  f.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  f.right = f.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  f.bottom = f.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  f.monitors = GetSystemMetrics(SM_CMONITORS);
  return f;
}

bool ClientSize(const std::string& title, int& width, int& height) {
  RECT r;
  HWND hwnd = Find(title);
  // On false, width and height keep the caller's values.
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
  // COLORREF holds red in its lowest byte, so the channels are reordered: 0x00563412 becomes
  // 0x00123456.
  return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

void TypeKey(unsigned vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = WORD(vk);
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void TypeKeyWith(unsigned modifier, unsigned vk) {
  INPUT in[4] = {};
  // The modifier goes down first and up last, so the key is pressed and released while it is held;
  // entries from index 2 on are releases.
  const WORD keys[4] = {WORD(modifier), WORD(vk), WORD(vk), WORD(modifier)};
  for (int i = 0; i < 4; ++i) {
    in[i].type = INPUT_KEYBOARD;
    in[i].ki.wVk = keys[i];
    in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, in, sizeof(INPUT));
}

void MovePointer(const std::string& title, int x, int y) {
  POINT p{x, y};
  ClientToScreen(Find(title), &p);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  // Absolute moves span 0 to 65535 across the primary monitor, and adding half the width offsets
  // the division's truncation. At a width of 1920, x = 1919 gives 125762625 / 1919 = 65535, the
  // far edge.
  in.mi.dx =
      (p.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy =
      (p.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
}

void PointerIn(const std::string& title, int& x, int& y) {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(Find(title), &p);
  x = p.x;
  y = p.y;
}

// Predefined cursors are shared, so equal handles mean the same shape.
bool CursorIsSizeNWSE() { return GetCursor() == LoadCursorW(nullptr, IDC_SIZENWSE); }

void ChangeDpi(const std::string& title, unsigned dpi, int left, int top, int right, int bottom) {
  RECT suggested{left, top, right, bottom};
  // Sent rather than posted: lParam points at a local, which must outlive the window's handling of
  // the message.
  SendMessageW(Find(title), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
}

unsigned DpiOf(const std::string& title) {
  using ForWindow = UINT(WINAPI*)(HWND);
  // Looked up at run time, so the program still loads where user32 lacks the function. The pointer
  // is copied bytewise instead of cast to another function type.
  FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
  ForWindow forWindow = nullptr;
  static_assert(sizeof(forWindow) == sizeof(found));
  std::memcpy(&forWindow, &found, sizeof(found));
  return forWindow ? forWindow(Find(title)) : 0;
}

TrackSizes TrackSizesOf(const std::string& title) {
  MINMAXINFO info{};
  // A window that leaves the maximum alone returns this 100000 instead of 0; an untouched minimum
  // comes back as 0.
  info.ptMaxTrackSize = {100000, 100000};
  SendMessageW(Find(title), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return {info.ptMinTrackSize.x, info.ptMinTrackSize.y, info.ptMaxTrackSize.x,
          info.ptMaxTrackSize.y};
}

void Maximize(const std::string& title) {
  // The window acts on this later, so a caller must wait before checking the result.
  PostMessageW(Find(title), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

void RequestClose(const std::string& title) {
  PostMessageW(Find(title), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace systemside

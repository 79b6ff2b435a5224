// The system's side of the Win32 display: host windows, their window
// procedure, the DIB sections they are painted from, and the system's sizing
// loop, message box and popup menu. Only the system's headers are included here (see
// Win32Host.h).
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <exception>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "Win32Host.h"

namespace win::host {

namespace {

// Owns the real windows and turns their messages into a queue of plain events. Messages reach
// Proc, which finds the Impl and Window behind the handle and lets Handle queue events; Next pumps
// messages and takes events from the front. Pixels go the other way: Present copies them into a
// window's DIB section and onto the screen, and WM_PAINT repeats them from there. While the system
// runs a loop of its own, RunSystemLoop sets inSystemLoop, so Next stops reading messages and
// Serve calls back into the window system instead. Create must come before other calls for an id;
// most calls ignore an unknown one.
constexpr wchar_t kClassName[] = L"BrixHostWindow";
constexpr UINT kServeMs = 15;

// Converts in two calls, the first only to learn the length. The explicit byte count keeps the
// terminator out of the result: the two bytes of "é" give a string of length 1. Empty input is
// answered first because the system call rejects a length of 0.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(std::size_t(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(std::max(n, 0)), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// What failed, in the system's own words: "CreateWindowExW failed: <the
// system's text for the error>". An error of 0 gives no reason: the call
// alone is named, without a number.
std::string Failed(const char* call, DWORD error) {
  std::string what = std::string(call) + " failed";
  if (error == 0) return what;
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring reason = n > 0 && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!reason.empty() && (std::iswspace(reason.back()) || reason.back() == L'.'))
    reason.pop_back();
  if (reason.empty()) return what + " with error " + std::to_string(error);
  return what + ": " + Narrow(reason);
}

bool gFailDibSections = false;

// A 32-bit DIB section, or nothing when the system gives none with its
// pixels (a handle without them is freed): `why` then says what failed.
HBITMAP NewDibSection(const BITMAPINFO* info, void** bits, std::string& why) {
  *bits = nullptr;
  // The screen's context is not needed for RGB colours: a null one does.
  HDC screen = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screen, info, DIB_RGB_COLORS, bits, nullptr, 0);
  DWORD error = dib && *bits ? 0 : GetLastError();
  if (screen) ReleaseDC(nullptr, screen);
  if (gFailDibSections && dib) {
    *bits = nullptr;
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (dib && *bits) return dib;
  if (dib) DeleteObject(dib);
  *bits = nullptr;
  why = Failed("CreateDIBSection", error);
  return nullptr;
}

DWORD ExStyleOf(const WindowParams& params) {
  if (params.tooltip) return WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
  return params.decorated ? 0 : WS_EX_TOOLWINDOW;
}

DWORD StyleOf(const WindowParams& params) {
  if (params.tooltip) return WS_POPUP;
  if (!params.decorated) return WS_POPUP | WS_CLIPCHILDREN;
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (params.resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  return style;
}

// The system's cursor for each win::CursorKind, in that order.
LPCWSTR CursorName(int shape) {
  static const LPCWSTR kNames[] = {
      IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,    IDC_SIZENESW,
      IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,    IDC_HAND,    IDC_APPSTARTING, IDC_HELP};
  // Shape 7, for example, gives IDC_SIZEWE; a number outside the table falls back to the arrow
  // instead of reading past the end.
  return shape >= 0 && shape < int(std::size(kNames)) ? kNames[shape] : IDC_ARROW;
}

// A popup menu of the entries, with the submenus it opens; DestroyMenu
// frees them all.
HMENU BuildMenu(const std::vector<MenuEntry>& entries) {
  HMENU menu = CreatePopupMenu();
  if (!menu)
    throw std::runtime_error("cannot make a menu: " + Failed("CreatePopupMenu", GetLastError()));
  UINT position = 0;
  for (const MenuEntry& e : entries) {
    if (e.separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      ++position;
      continue;
    }
    std::wstring text = Wide(e.caption);
    if (!e.shortCut.empty()) text += L'\t' + Wide(e.shortCut);
    UINT flags = MF_STRING | (e.checked ? MF_CHECKED : MF_UNCHECKED) | (e.enabled ? 0 : MF_GRAYED);
    UINT_PTR item = UINT_PTR(e.id);
    if (!e.submenu.empty()) {
      flags |= MF_POPUP;
      item = reinterpret_cast<UINT_PTR>(BuildMenu(e.submenu));
    }
    AppendMenuW(menu, flags, item, text.c_str());
    if (e.radio) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_FTYPE;
      GetMenuItemInfoW(menu, position, TRUE, &info);
      info.fType |= MFT_RADIOCHECK;
      SetMenuItemInfoW(menu, position, TRUE, &info);
    }
    if (e.isDefault) SetMenuDefaultItem(menu, position, TRUE);
    ++position;
  }
  return menu;
}

// A call of the system's looked up by name: the per-monitor calls came with
// Windows 10, and the program must start where they are missing.
template <typename F>
F Lookup(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  FARPROC found = handle ? GetProcAddress(handle, name) : nullptr;
  F call;
  static_assert(sizeof(call) == sizeof(found));
  std::memcpy(&call, &found, sizeof(call));
  return call;
}

// Whether the program's own manifest declares per-monitor awareness, read
// from its activation context as the system reads it: the first value of
// dpiAwareness's list the system knows decides; without that setting,
// dpiAware's "true/pm" or "per monitor".
bool DeclaresPerMonitor() {
  using Query = BOOL(WINAPI*)(DWORD, HANDLE, PCWSTR, PCWSTR, PWSTR, SIZE_T, SIZE_T*);
  const auto query = Lookup<Query>(L"kernel32.dll", "QueryActCtxSettingsW");
  if (!query) return false;
  const auto lower = [](std::wstring_view text) {
    const auto blank = [](wchar_t c) { return std::iswspace(c) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::wstring out(text);
    for (wchar_t& c : out) c = wchar_t(std::towlower(c));
    return out;
  };
  wchar_t buffer[256] = {};
  if (query(0, nullptr, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness",
            buffer, std::size(buffer) - 1, nullptr)) {
    std::wstring_view list(buffer);
    while (!list.empty()) {
      const std::size_t comma = std::min(list.find(L','), list.size());
      const std::wstring value = lower(list.substr(0, comma));
      if (value == L"permonitorv2" || value == L"permonitor") return true;
      if (value == L"unaware" || value == L"system") return false;
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return false;
  }
  if (query(0, nullptr, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware",
            buffer, std::size(buffer) - 1, nullptr)) {
    const std::wstring value = lower(buffer);
    return value == L"true/pm" || value == L"per monitor";
  }
  return false;
}

// The system's per-monitor calls, and whether this program takes part: its
// manifest declares it, the system runs its thread per-monitor aware
// (DPI_AWARENESS_PER_MONITOR_AWARE), and the display gave the rule.
struct DpiCalls {
  UINT(WINAPI* forWindow)(HWND) = nullptr;
  UINT(WINAPI* forSystem)() = nullptr;
  BOOL(WINAPI* adjust)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  BOOL(WINAPI* enableNonClient)(HWND) = nullptr;
  bool perMonitor = false;

  static DpiCalls Load(const ScaleRule& rule) {
    DpiCalls calls;
    if (!rule.toDevice || !rule.toLogical || !DeclaresPerMonitor()) return calls;
    const auto threadContext =
        Lookup<HANDLE(WINAPI*)()>(L"user32.dll", "GetThreadDpiAwarenessContext");
    const auto awarenessOf =
        Lookup<int(WINAPI*)(HANDLE)>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
    calls.forWindow = Lookup<decltype(forWindow)>(L"user32.dll", "GetDpiForWindow");
    calls.forSystem = Lookup<decltype(forSystem)>(L"user32.dll", "GetDpiForSystem");
    calls.adjust = Lookup<decltype(adjust)>(L"user32.dll", "AdjustWindowRectExForDpi");
    calls.enableNonClient =
        Lookup<decltype(enableNonClient)>(L"user32.dll", "EnableNonClientDpiScaling");
    calls.perMonitor = threadContext && awarenessOf && calls.forWindow &&
                       awarenessOf(threadContext()) == 2 /* DPI_AWARENESS_PER_MONITOR_AWARE */;
    return calls;
  }

  // 96 when the program does not take part, or the system says nothing.
  UINT OfWindow(HWND hwnd) const {
    const UINT dpi = perMonitor ? forWindow(hwnd) : 0;
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
  }
  UINT OfSystem() const {
    const UINT dpi = perMonitor && forSystem ? forSystem() : 0;
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
  }
  static int Scale(UINT dpi) { return int(dpi) * 120 / USER_DEFAULT_SCREEN_DPI; }
  // The window's rectangle around a client rectangle, with the frame's
  // measures at `dpi`.
  RECT Frame(RECT client, DWORD style, DWORD exStyle, UINT dpi) const {
    if (perMonitor && adjust)
      adjust(&client, style, FALSE, exStyle, dpi);
    else
      AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
  }
};

}  // namespace

struct Host::Impl {
  struct Window {
    std::uint32_t id = 0;
    HWND hwnd = nullptr;
    DWORD style = 0;
    HDC memory = nullptr;  // holds the DIB section while there is one
    HBITMAP dib = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    std::uint32_t* bits = nullptr;
    int dibWidth = 0, dibHeight = 0;
    int failedWidth = 0, failedHeight = 0;  // the size whose DIB section could not be had
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    int state = 0;  // as last reported: 0 not yet, 1 normal, 2 maximised, 3 minimised
    bool tooltip = false;
    bool destroying = false;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    int scale120 = 120;
  };

  HINSTANCE instance = GetModuleHandleW(nullptr);
  std::map<std::uint32_t, Window> windows;
  std::deque<Event> queue;
  std::uint32_t grabbed = 0;
  bool inSystemLoop = false;
  static inline Impl* current = nullptr;  // the one whose loop the serve timer belongs to
  bool serving = false;
  bool inMenu = false;  // TrackPopupMenuEx runs
  bool ownF10 = false;  // Shift+F10 went down: its release is ours too
  std::exception_ptr failure;
  const std::function<void()>* serve = nullptr;
  ScaleRule rule;
  DpiCalls dpi;
  ObjectRequest objectRequest;

  Window* Find(std::uint32_t id) {
    auto it = windows.find(id);
    return it == windows.end() ? nullptr : &it->second;
  }
  Window* Find(HWND hwnd) {
    for (auto& [id, w] : windows)
      if (w.hwnd == hwnd) return &w;
    return nullptr;
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && msg == WM_NCCREATE) {
      self = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      // The frame follows the window's scale (done by the system itself for
      // per-monitor awareness of the second version).
      if (self->dpi.perMonitor && self->dpi.enableNonClient) self->dpi.enableNonClient(hwnd);
    }
    Window* w = self ? self->Find(hwnd) : nullptr;
    if (!w) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->Handle(*w, msg, wParam, lParam);
  }

  Event Make(const Window& w, Event::Kind kind) {
    Event e;
    e.kind = kind;
    e.surface = w.id;
    e.time = GetTickCount64();
    e.scale120 = w.scale120;
    return e;
  }

  void Push(Event e) { queue.push_back(e); }

  void PushPointer(const Window& w, Event::Kind kind, LPARAM lParam, int button) {
    Event e = Make(w, kind);
    e.x = GET_X_LPARAM(lParam);
    e.y = GET_Y_LPARAM(lParam);
    // Mouse messages carry client coordinates, so the screen position is worked out from them.
    // Both halves are read as signed, since a captured pointer left of or above the window gives
    // negative values.
    POINT p{e.x, e.y};
    ClientToScreen(w.hwnd, &p);
    e.screenX = p.x;
    e.screenY = p.y;
    e.button = button;
    Push(e);
  }

  Box ClientOnScreen(const Window& w) {
    RECT r;
    GetClientRect(w.hwnd, &r);
    POINT p{0, 0};
    ClientToScreen(w.hwnd, &p);
    return {p.x, p.y, p.x + r.right, p.y + r.bottom};
  }

  // The window size around a client size. In per-monitor scaling the frame
  // is the one the window has (the system draws it at its own DPI, which
  // under Wine is the system's whatever the window's), or the system's
  // measures at the window's DPI while it has none to measure.
  SIZE Outer(const Window& w, int width, int height) {
    RECT outer, client;
    if (dpi.perMonitor && w.hwnd && !IsIconic(w.hwnd) && GetWindowRect(w.hwnd, &outer) &&
        GetClientRect(w.hwnd, &client))
      return {width + (outer.right - outer.left) - client.right,
              height + (outer.bottom - outer.top) - client.bottom};
    const RECT r = dpi.Frame({0, 0, width, height}, w.style, 0, w.dpi);
    return {r.right - r.left, r.bottom - r.top};
  }

  // After a move or size that reckoned with a frame the window did not get:
  // its client area made width x height with the frame it has.
  void FixClientSize(const Window& w, int width, int height) {
    RECT client;
    if (!dpi.perMonitor || IsIconic(w.hwnd) || !GetClientRect(w.hwnd, &client)) return;
    if (client.right == width && client.bottom == height) return;
    const SIZE outer = Outer(w, width, height);
    SetWindowPos(w.hwnd, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A device size carried from one scale to another: the same logical size.
  int Carry(int device, int from, int to) const {
    return from == to ? device : rule.toDevice(rule.toLogical(device, from), to);
  }

  // WM_DPICHANGED: the window's scale is now `newDpi`'s. Its client area
  // keeps its logical size (and so do the size limits), at the place the
  // system suggests for the window; ScaleChanged goes before the sizes
  // that follow from it.
  void ChangeDpi(Window& w, UINT newDpi, const RECT& suggested) {
    if (!newDpi) newDpi = USER_DEFAULT_SCREEN_DPI;
    const int from = w.scale120, to = DpiCalls::Scale(newDpi);
    RECT client;
    GetClientRect(w.hwnd, &client);
    for (int* limit : {&w.minWidth, &w.minHeight, &w.maxWidth, &w.maxHeight})
      if (*limit > 0) *limit = Carry(*limit, from, to);
    w.dpi = newDpi;
    w.scale120 = to;
    Event e = Make(w, Event::ScaleChanged);
    e.box = ClientOnScreen(w);
    Push(e);
    // The frame at the new DPI is the system's to come: reckoned first,
    // then checked.
    const int width = Carry(client.right, from, to), height = Carry(client.bottom, from, to);
    const RECT outer = dpi.Frame({0, 0, width, height}, w.style, 0, newDpi);
    SetWindowPos(w.hwnd, nullptr, suggested.left, suggested.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FixClientSize(w, width, height);
  }

  // WM_SIZING at a scale other than 1: the client size the user drags to is
  // made one of whole logical pixels, so that the back buffer covers it
  // exactly; the edge being dragged gives way.
  void SnapSizing(const Window& w, WPARAM edge, RECT& r) {
    const SIZE frame = Outer(w, 0, 0);
    const int width = r.right - r.left - frame.cx, height = r.bottom - r.top - frame.cy;
    const int snappedWidth = rule.toDevice(rule.toLogical(width, w.scale120), w.scale120);
    const int snappedHeight = rule.toDevice(rule.toLogical(height, w.scale120), w.scale120);
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
      r.left -= snappedWidth - width;
    else
      r.right += snappedWidth - width;
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
      r.top -= snappedHeight - height;
    else
      r.bottom += snappedHeight - height;
  }

  void ReportState(Window& w, WPARAM how) {
    const int state = how == SIZE_MAXIMIZED ? 2 : how == SIZE_MINIMIZED ? 3 : 1;
    // Each WM_SIZE lands here, so an unchanged state is dropped; otherwise a drag of the border
    // would queue a StateChanged per step. The first report is also silent when it is normal, but
    // a window that first shows maximised reports 2.
    if (state == w.state) return;
    const bool first = w.state == 0;
    w.state = state;
    if (first && state == 1) return;
    Event e = Make(w, Event::StateChanged);
    e.state = state;
    Push(e);
  }

  void ReleaseDib(Window& w) {
    if (!w.memory) return;
    // The original bitmap has to go back first: GDI does not delete a bitmap that is still
    // selected into a device context.
    SelectObject(w.memory, w.oldBitmap);
    DeleteObject(w.dib);
    DeleteDC(w.memory);
    w.memory = nullptr;
    w.dib = nullptr;
    w.bits = nullptr;
    w.dibWidth = w.dibHeight = 0;
  }

  // Makes the window's DIB section `width` x `height`. When the system
  // gives none the old one stays; OutOfMemory says so once for that size,
  // and false is the answer after that until another size is asked for.
  bool EnsureDib(Window& w, int width, int height) {
    if (w.memory && w.dibWidth == width && w.dibHeight == height) return true;
    if (w.failedWidth == width && w.failedHeight == height) return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down, as our pixels are
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    std::string why;
    HBITMAP dib = NewDibSection(&bi, &bits, why);
    HDC memory = nullptr;
    HGDIOBJ old = nullptr;
    if (dib) {
      memory = CreateCompatibleDC(nullptr);
      if (!memory) why = Failed("CreateCompatibleDC", GetLastError());
    }
    if (memory) {
      old = SelectObject(memory, dib);
      if (!old || old == HGDI_ERROR) why = Failed("SelectObject", GetLastError());
    }
    if (!old || old == HGDI_ERROR) {
      if (memory) DeleteDC(memory);
      if (dib) DeleteObject(dib);
      w.failedWidth = width;
      w.failedHeight = height;
      throw OutOfMemory("Not enough memory to show the window at " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels (" + why +
                        "); it shows what it showed before until it is made smaller");
    }
    ReleaseDib(w);
    w.failedWidth = w.failedHeight = 0;
    w.memory = memory;
    w.oldBitmap = old;
    w.dib = dib;
    w.bits = static_cast<std::uint32_t*>(bits);
    w.dibWidth = width;
    w.dibHeight = height;
    return true;
  }

  // Runs the window system's part of the sizing loop, never inside itself
  // (what it does can size the window again). An exception must not cross
  // the system's frames: it ends the loop and is raised again after it.
  void Serve() {
    if (!inSystemLoop || !serve || !*serve || serving || failure) return;
    serving = true;
    try {
      (*serve)();
    } catch (...) {
      failure = std::current_exception();
      if (inMenu) EndMenu();
      ReleaseCapture();  // ends the system's loop
    }
    serving = false;
  }

  // The context-menu keys: the Menu key, and F10 with Shift (which arrives
  // as a system key). The window system turns them into WM_CONTEXTMENU; the
  // system's own handling would start the window menu's keyboard mode on
  // F10's release and take the keys that follow.
  bool OwnKey(UINT msg, WPARAM vk) {
    if (vk == VK_APPS) return true;
    if (vk != VK_F10) return false;
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) return ownF10 = GetKeyState(VK_SHIFT) < 0;
    return std::exchange(ownF10, false);
  }

  LRESULT Handle(Window& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_MOUSEACTIVATE:
        if (w.tooltip) return MA_NOACTIVATE;
        break;
      case WM_NCHITTEST:
        if (w.tooltip) return HTTRANSPARENT;  // to the window beneath
        break;
      case WM_CLOSE:
        Push(Make(w, Event::CloseRequested));
        return 0;
      case WM_GETOBJECT:
        if (objectRequest)
          if (auto answer = objectRequest(w.id, w.hwnd, wParam, lParam)) return *answer;
        break;
      case WM_DESTROY:
        if (!w.destroying) Push(Make(w, Event::Destroyed));
        return 0;
      case WM_ERASEBKGND:
        return 1;  // everything is painted from the DIB section
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w.hwnd, &ps);
        if (w.memory)
          BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                 ps.rcPaint.bottom - ps.rcPaint.top, w.memory, ps.rcPaint.left, ps.rcPaint.top,
                 SRCCOPY);
        EndPaint(w.hwnd, &ps);
        // What the DIB section holds is shown; only a part it does not cover
        // (nothing presented yet, or a larger window) needs a present.
        if (!w.memory || ps.rcPaint.right > w.dibWidth || ps.rcPaint.bottom > w.dibHeight) {
          Event e = Make(w, Event::Exposed);
          e.box = {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
          if (e.box.right > e.box.left && e.box.bottom > e.box.top) Push(e);
          Serve();
        }
        return 0;
      }
      case WM_SIZE:
      case WM_MOVE: {
        if (msg == WM_SIZE) ReportState(w, wParam);
        if (IsIconic(w.hwnd)) return 0;
        Event e = Make(w, Event::Configured);
        e.box = ClientOnScreen(w);
        Push(e);
        Serve();
        return 0;
      }
      case WM_DPICHANGED:
        if (!dpi.perMonitor) break;
        ChangeDpi(w, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
      case WM_SIZING:
        if (w.scale120 == 120) break;
        SnapSizing(w, wParam, *reinterpret_cast<RECT*>(lParam));
        return TRUE;
      case WM_GETMINMAXINFO: {
        auto* mm = reinterpret_cast<MINMAXINFO*>(lParam);
        if (w.minWidth > 0 || w.minHeight > 0) {
          const SIZE s = Outer(w, std::max(w.minWidth, 0), std::max(w.minHeight, 0));
          mm->ptMinTrackSize = {s.cx, s.cy};
        }
        if (w.maxWidth > 0 && w.maxHeight > 0) {
          const SIZE s = Outer(w, w.maxWidth, w.maxHeight);
          mm->ptMaxTrackSize = {s.cx, s.cy};
        }
        return 0;
      }
      case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
          ::SetCursor(w.cursor ? w.cursor : LoadCursorW(nullptr, IDC_ARROW));
          return TRUE;
        }
        break;
      case WM_MOUSEMOVE:
        PushPointer(w, Event::PointerMove, lParam, 0);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        SetCapture(w.hwnd);
        PushPointer(w, Event::ButtonDown, lParam,
                    msg == WM_LBUTTONDOWN   ? 1
                    : msg == WM_RBUTTONDOWN ? 2
                                            : 3);
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
        PushPointer(w, Event::ButtonUp, lParam,
                    msg == WM_LBUTTONUP   ? 1
                    : msg == WM_RBUTTONUP ? 2
                                          : 3);
        if (!grabbed && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) &&
            GetCapture() == w.hwnd)
          ReleaseCapture();
        return 0;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP: {
        const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
        Event e = Make(w, down ? Event::KeyDown : Event::KeyUp);
        e.vk = unsigned(wParam);
        Push(e);
        // Alt+F4 and the other system keys keep their meaning.
        if ((msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) && !OwnKey(msg, wParam)) break;
        return 0;
      }
      case WM_CHAR:
        // TranslateMessage posts the character right behind its key press.
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
          if (it->kind == Event::KeyDown && it->surface == w.id) {
            if (!it->ch && wParam >= 0x20) it->ch = char32_t(wParam);
            break;
          }
        return 0;
      default:
        break;
    }
    return DefWindowProcW(w.hwnd, msg, wParam, lParam);
  }

  void RunSystemLoop(const std::function<void()>& serveWith, const std::function<void()>& body);

  static void CALLBACK OnServeTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current) current->Serve();
  }

  // Reads every waiting system message (unless one of the system's loops reads them).
  void Pump() {
    if (inSystemLoop) return;
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
};

Host::Host(const ScaleRule& rule) : FImpl(std::make_unique<Impl>()) {
  FImpl->rule = rule;
  FImpl->dpi = DpiCalls::Load(rule);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &Impl::Proc;
  wc.hInstance = FImpl->instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The program's own icon, when its resources have one by this name.
  wc.hIcon = LoadIconW(FImpl->instance, L"MAINICON");
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc)) {
    const DWORD error = GetLastError();
    if (error != ERROR_CLASS_ALREADY_EXISTS)
      throw std::runtime_error("cannot register the window class: " +
                               Failed("RegisterClassExW", error));
  }
}

void Host::FailDibSectionsForTest(bool fail) { gFailDibSections = fail; }

void Host::SetObjectRequestHandler(ObjectRequest handler) {
  FImpl->objectRequest = std::move(handler);
}

void* Host::SystemWindow(std::uint32_t id) const {
  auto it = FImpl->windows.find(id);
  return it == FImpl->windows.end() ? nullptr : it->second.hwnd;
}

Host::~Host() {
  for (auto& [id, w] : FImpl->windows) {
    // The flag is set before DestroyWindow, which sends WM_DESTROY before it returns. Handle does
    // not erase entries, so the map can be walked meanwhile. The class goes last, since it cannot
    // be unregistered while windows of it exist.
    w.destroying = true;
    FImpl->ReleaseDib(w);
    DestroyWindow(w.hwnd);
    if (w.icon) DestroyIcon(w.icon);
  }
  FImpl->windows.clear();
  UnregisterClassW(kClassName, FImpl->instance);
}

void Host::Create(std::uint32_t id, const WindowParams& params) {
  Impl::Window& w = FImpl->windows[id];
  w.id = id;
  w.style = StyleOf(params);
  w.tooltip = params.tooltip;
  const DWORD exStyle = ExStyleOf(params);
  // The client rectangle is in device pixels of the scale the display
  // reckoned with: a window that lands where another holds is brought to
  // its own below.
  const int reckoned = params.scale120 > 0 ? params.scale120 : SystemScale();
  const UINT reckonedDpi = UINT(reckoned * USER_DEFAULT_SCREEN_DPI / 120);
  const RECT r = FImpl->dpi.Frame(
      {params.client.left, params.client.top, params.client.right, params.client.bottom}, w.style,
      exStyle, reckonedDpi);
  Impl::Window* owner = FImpl->Find(params.owner);
  w.hwnd = CreateWindowExW(exStyle, kClassName, Wide(params.title).c_str(), w.style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, owner ? owner->hwnd : nullptr,
                           nullptr, FImpl->instance, FImpl.get());
  if (!w.hwnd) {
    const DWORD error = GetLastError();
    FImpl->windows.erase(id);
    throw std::runtime_error("cannot create a window: " + Failed("CreateWindowExW", error));
  }
  w.dpi = FImpl->dpi.OfWindow(w.hwnd);
  w.scale120 = DpiCalls::Scale(w.dpi);
  if (w.scale120 != reckoned)
    FImpl->FixClientSize(
        w, FImpl->Carry(params.client.right - params.client.left, reckoned, w.scale120),
        FImpl->Carry(params.client.bottom - params.client.top, reckoned, w.scale120));
  // Creating the window reported its first size and place; the window
  // system knows them already.
  std::erase_if(FImpl->queue, [id](const Event& e) { return e.surface == id; });
}

void Host::Destroy(std::uint32_t id) {
  Impl::Window* w = FImpl->Find(id);
  if (!w) return;
  // The entry has to outlive DestroyWindow, because WM_DESTROY looks it up to see this flag.
  // Events still waiting are dropped afterwards, so Next does not report a surface that is gone.
  w->destroying = true;
  if (FImpl->grabbed == id) Ungrab();
  FImpl->ReleaseDib(*w);
  DestroyWindow(w->hwnd);
  if (w->icon) DestroyIcon(w->icon);
  FImpl->windows.erase(id);
  std::erase_if(FImpl->queue, [id](const Event& e) { return e.surface == id; });
}

void Host::Present(std::uint32_t id, const std::uint32_t* pixels, int width, int height,
                   const Box& area) {
  Impl::Window* w = FImpl->Find(id);
  if (!w || width <= 0 || height <= 0 || !FImpl->EnsureDib(*w, width, height)) return;
  const int left = std::clamp(area.left, 0, width), right = std::clamp(area.right, 0, width);
  const int top = std::clamp(area.top, 0, height), bottom = std::clamp(area.bottom, 0, height);
  if (left >= right || top >= bottom) return;
  GdiFlush();
  for (int y = top; y < bottom; ++y)
    std::memcpy(w->bits + std::size_t(y) * width + left, pixels + std::size_t(y) * width + left,
                std::size_t(right - left) * 4);
  // Without a context now, the next WM_PAINT shows what the section holds.
  if (HDC dc = GetDC(w->hwnd)) {
    BitBlt(dc, left, top, right - left, bottom - top, w->memory, left, top, SRCCOPY);
    ReleaseDC(w->hwnd, dc);
  }
}

void Host::SetTitle(std::uint32_t id, const std::string& utf8) {
  if (Impl::Window* w = FImpl->Find(id)) SetWindowTextW(w->hwnd, Wide(utf8).c_str());
}

void Host::SetIcon(std::uint32_t id, const std::uint32_t* argb, int width, int height) {
  Impl::Window* w = FImpl->Find(id);
  if (!w) return;
  HICON icon = nullptr;
  if (width > 0 && height > 0) {
    BITMAPV5HEADER h{};
    h.bV5Size = sizeof(h);
    h.bV5Width = width;
    h.bV5Height = -height;
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_BITFIELDS;
    h.bV5RedMask = 0x00FF0000;
    h.bV5GreenMask = 0x0000FF00;
    h.bV5BlueMask = 0x000000FF;
    h.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    std::string why;
    HBITMAP color = NewDibSection(reinterpret_cast<BITMAPINFO*>(&h), &bits, why);
    if (color) {
      std::memcpy(bits, argb, std::size_t(width) * height * 4);
      std::vector<BYTE> zeros(std::size_t((width + 15) / 16 * 2) * height, 0);
      HBITMAP mask = CreateBitmap(width, height, 1, 1, zeros.data());
      if (mask) {
        ICONINFO ii{TRUE, 0, 0, mask, color};
        icon = CreateIconIndirect(&ii);
        if (!icon) why = Failed("CreateIconIndirect", GetLastError());
        DeleteObject(mask);
      } else {
        why = Failed("CreateBitmap", GetLastError());
      }
      DeleteObject(color);
    }
    if (!icon)
      throw OutOfMemory("Not enough memory for the window's icon of " + std::to_string(width) +
                        " x " + std::to_string(height) + " pixels (" + why + ")");
  }
  SendMessageW(w->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(w->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  if (w->icon) DestroyIcon(w->icon);
  w->icon = icon;
}

void Host::SetCursor(std::uint32_t id, int shape) {
  Impl::Window* w = FImpl->Find(id);
  if (!w) return;
  w->cursor = LoadCursorW(nullptr, CursorName(shape));
  // Shown at once when the pointer is over the window (or held by it).
  POINT p;
  GetCursorPos(&p);
  if (GetCapture() == w->hwnd || WindowFromPoint(p) == w->hwnd) ::SetCursor(w->cursor);
}

void Host::SetSizeLimits(std::uint32_t id, int minWidth, int minHeight, int maxWidth,
                         int maxHeight) {
  // Only stored here: the limits act when the system next sends WM_GETMINMAXINFO, and the present
  // size is left alone.
  if (Impl::Window* w = FImpl->Find(id)) {
    w->minWidth = minWidth;
    w->minHeight = minHeight;
    w->maxWidth = maxWidth;
    w->maxHeight = maxHeight;
  }
}

void Host::SetShowState(std::uint32_t id, int state) {
  Impl::Window* w = FImpl->Find(id);
  if (!w) return;
  static constexpr int kCommands[] = {SW_HIDE, SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED};
  if (state == 1 && w->tooltip)
    ShowWindow(w->hwnd, SW_SHOWNOACTIVATE);
  else if (state == 1 && (IsZoomed(w->hwnd) || IsIconic(w->hwnd)))
    ShowWindow(w->hwnd, SW_RESTORE);
  else
    ShowWindow(w->hwnd, kCommands[std::clamp(state, 0, 3)]);
  if (state != 0) UpdateWindow(w->hwnd);
}

void Host::SetBounds(std::uint32_t id, const Box& client) {
  Impl::Window* w = FImpl->Find(id);
  if (!w) return;
  const RECT r =
      FImpl->dpi.Frame({client.left, client.top, client.right, client.bottom}, w->style, 0, w->dpi);
  const std::size_t before = FImpl->queue.size();
  SetWindowPos(w->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  FImpl->FixClientSize(*w, client.right - client.left, client.bottom - client.top);
  // What the window system asked for needs no report back.
  while (FImpl->queue.size() > before && FImpl->queue.back().kind == Event::Configured)
    FImpl->queue.pop_back();
}

bool Host::Next(Event& event, int timeoutMs) {
  FImpl->Pump();
  if (FImpl->queue.empty() && timeoutMs != 0 && !FImpl->inSystemLoop) {
    // MWMO_INPUTAVAILABLE also wakes for input that was seen earlier but not removed. A message
    // that queues no event ends the wait as well, so false can come back before the time is up.
    MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs < 0 ? INFINITE : DWORD(timeoutMs),
                                QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    FImpl->Pump();
  }
  if (FImpl->queue.empty()) return false;
  event = FImpl->queue.front();
  FImpl->queue.pop_front();
  return true;
}

void Host::Grab(std::uint32_t id) {
  if (Impl::Window* w = FImpl->Find(id)) {
    FImpl->grabbed = id;
    SetCapture(w->hwnd);
  }
}

void Host::Ungrab() {
  FImpl->grabbed = 0;
  ReleaseCapture();
}

// Runs one of the system's modal loops (`body`), serving the window system
// from within it: every few milliseconds through a thread timer, which the
// loop dispatches, and after each size change. The system's messages are
// the loop's alone meanwhile: Next reads none.
void Host::Impl::RunSystemLoop(const std::function<void()>& serveWith,
                               const std::function<void()>& body) {
  // Only the outermost run clears inSystemLoop, and the previous serve function is put back, so an
  // outer loop finds its own settings again.
  const bool outer = !inSystemLoop;
  const std::function<void()>* before = serve;
  inSystemLoop = true;
  serve = &serveWith;
  current = this;
  const UINT_PTR timer = SetTimer(nullptr, 0, kServeMs, &Impl::OnServeTimer);
  body();
  KillTimer(nullptr, timer);
  serve = before;
  if (outer) inSystemLoop = false;
  // The failure is cleared before it is raised, or Serve would stay silent in the next loop. By
  // now the timer is stopped and the state restored.
  if (std::exception_ptr failed = std::exchange(failure, nullptr)) std::rethrow_exception(failed);
}

void Host::RunSizeLoop(std::uint32_t id, int edge, const std::function<void()>& serve) {
  Impl::Window* w = FImpl->Find(id);
  if (!w || edge < 1 || edge > 8) return;
  // The handle is copied because served code may destroy the window, and its Window entry with it,
  // while the loop runs.
  const HWND hwnd = w->hwnd;
  FImpl->grabbed = 0;
  ReleaseCapture();
  FImpl->RunSystemLoop(serve, [hwnd, edge] {
    POINT p;
    GetCursorPos(&p);
    // The low digits of the command name the edge: 8, the bottom right corner, gives 0xF008.
    // SendMessageW returns only after the sizing has ended, so the timer covers all of it.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + WPARAM(edge), MAKELPARAM(p.x, p.y));
  });
}

bool Host::AnyButtonDown() const {
  // The top bit of each result means the button is down right now, whatever messages are still
  // waiting.
  return ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) |
           GetAsyncKeyState(VK_MBUTTON)) &
          0x8000) != 0;
}

int Host::Scale(std::uint32_t id) const {
  const auto it = FImpl->windows.find(id);
  return it == FImpl->windows.end() ? 120 : it->second.scale120;
}

int Host::SystemScale() const { return DpiCalls::Scale(FImpl->dpi.OfSystem()); }

bool Host::PerMonitor() const { return FImpl->dpi.perMonitor; }

int Host::ScreenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
int Host::ScreenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }
Box Host::VirtualScreen() const {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
          top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

Host::Time Host::LocalTime() const {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

int Host::StartupShowCommand() const {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  GetStartupInfoW(&si);
  // wShowWindow has a meaning only when the starting program set the flag; otherwise the normal
  // command stands in.
  return (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWNORMAL;
}

// 0 when the system could not show the box (no display to show it on).
int Host::ShowMessageBox(std::uint32_t owner, const std::string& text, const std::string& caption,
                         unsigned type, const std::function<void()>& serve) {
  Impl::Window* w = FImpl->Find(owner);
  const HWND hwnd = w ? w->hwnd : nullptr;
  int pressed = 0;
  FImpl->RunSystemLoop(serve, [&] {
    pressed = ::MessageBoxW(hwnd, Wide(text).c_str(), Wide(caption).c_str(), type);
  });
  // The system answers 0 when the box cannot be made, and -1 (no button's
  // ID) when it has no display to show it on.
  return std::max(pressed, 0);
}

int Host::TrackMenu(std::uint32_t owner, const std::vector<MenuEntry>& entries, int x, int y,
                    unsigned alignment, const std::function<void()>& serve) {
  Impl::Window* w = FImpl->Find(owner);
  for (auto it = FImpl->windows.begin(); !w && it != FImpl->windows.end(); ++it)
    if (!it->second.tooltip) w = &it->second;
  if (!w || entries.empty()) return 0;  // the menu needs a window to belong to, and entries
  const HWND hwnd = w->hwnd;
  HMENU menu = BuildMenu(entries);
  int chosen = 0;
  FImpl->RunSystemLoop(serve, [&] {
    // The menu closes on a click elsewhere only when its window is the
    // foreground one; the posted message lets the next one open properly.
    SetForegroundWindow(hwnd);
    FImpl->inMenu = true;
    chosen = int(TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | (alignment & (TPM_CENTERALIGN | TPM_RIGHTALIGN)), x,
        y, hwnd, nullptr));
    FImpl->inMenu = false;
    PostMessageW(hwnd, WM_NULL, 0, 0);
    DestroyMenu(menu);
  });
  return chosen;
}

}  // namespace win::host

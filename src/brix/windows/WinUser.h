/// @file
/// The Win32-style window system: window classes, the window tree, messages,
/// painting, timers, input, system metrics and the message box. Names and
/// numeric values follow the original API so code written against it reads
/// the same; everything here is declared and implemented by this project.
#pragma once

#include <cstddef>
#include <cstdint>

#include <brix/base/WinTypes.h>
#include <brix/graphics/DeviceContext.h>

namespace win {
class Window;
struct Cursor;
}  // namespace win

using HWND = win::Window*;           ///< a window
using HCURSOR = const win::Cursor*;  ///< a cursor shape (LoadCursorA)
using HMENU = void*;                 ///< a child window's identifier in CreateWindowExA
using HINSTANCE = void*;             ///< unused: there is one module
using LPCSTR = const char*;
using LPSTR = char*;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;

/// A window procedure: handles one message for a window and returns the answer.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
/// A timer callback: called by DispatchMessageA for the WM_TIMER of a timer
/// set with it (window, WM_TIMER, timer id, time).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

/// Integer resource identifiers passed where a name is expected, and the
/// test for one.
///@{
inline LPCSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPCSTR>(std::uintptr_t(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (std::uintptr_t(p) >> 16) == 0; }
///@}

// ---- Messages -------------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
/// wParam: the window clicked or with the focus; lParam: the screen point
/// (x low, y high), or -1 for a request from the keyboard.
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
/// Cancels a modal state (a menu's loop closes): posted when the system
/// ends a popup menu's grab.
inline constexpr UINT WM_CANCELMODE = 0x001F;

/// Where a popup menu goes relative to its point (win::TrackSystemPopupMenu).
///@{
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
///@}
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEFIRST = WM_MOUSEMOVE;
inline constexpr UINT WM_MOUSELAST = WM_MBUTTONDBLCLK;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
/// This window system's own: posted to a top-level window whose back buffer
/// could not grow to its client size (wParam: the size asked for, lParam:
/// the size kept, each MAKELPARAM(width, height)). The window shows the
/// top-left part that fits until it is made smaller. DefWindowProcA raises
/// EOutOfMemory for it, so the failure reaches the program's handling of
/// exceptions from a message handler, once for each time the buffer fell
/// short.
inline constexpr UINT WM_BACKBUFFERFAILED = 0x03F0;
inline constexpr UINT WM_USER = 0x0400;

// ---- Window and class styles ----------------------------------------------
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
/// With WS_EX_NOACTIVATE on a WS_POPUP top-level window: a tooltip that the
/// pointer passes through (see win::SupportsTooltipWindows).
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
/// A window that never becomes the active window nor takes the focus. On a
/// WS_POPUP top-level window without WS_EX_TRANSPARENT: a popup menu, which
/// holds the pointer and keyboard while it shows (see
/// win::SupportsPopupMenuWindows).
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

inline constexpr int CW_USEDEFAULT = int(0x80000000);

// ---- ShowWindow, SetWindowPos, placement ------------------------------------
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(std::intptr_t(1));

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// ---- System commands and sizing edges ---------------------------------------
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

inline constexpr int WMSZ_LEFT = 1;
inline constexpr int WMSZ_RIGHT = 2;
inline constexpr int WMSZ_TOP = 3;
inline constexpr int WMSZ_TOPLEFT = 4;
inline constexpr int WMSZ_TOPRIGHT = 5;
inline constexpr int WMSZ_BOTTOM = 6;
inline constexpr int WMSZ_BOTTOMLEFT = 7;
inline constexpr int WMSZ_BOTTOMRIGHT = 8;

// ---- Painting ---------------------------------------------------------------
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;

/// A window class's background: none, so WM_ERASEBKGND's default draws nothing.
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// ---- Peek, keys, mouse --------------------------------------------------------
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;

/// Virtual keys: the mouse buttons, then the keys of a standard keyboard.
/// Letters and digits are their upper-case character codes ('A' to 'Z',
/// '0' to '9'); displays report both Shift, Control and Alt keys as VK_SHIFT,
/// VK_CONTROL and VK_MENU.
///@{
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  ///< Alt
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;  ///< Caps Lock
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  ///< Page Up
inline constexpr UINT VK_NEXT = 0x22;   ///< Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SNAPSHOT = 0x2C;  ///< Print Screen
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;  ///< the Menu key
inline constexpr UINT VK_NUMPAD0 = 0x60;  ///< to VK_NUMPAD9 = 0x69
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_F13 = 0x7C;
inline constexpr UINT VK_F14 = 0x7D;
inline constexpr UINT VK_F15 = 0x7E;
inline constexpr UINT VK_F16 = 0x7F;
inline constexpr UINT VK_F17 = 0x80;
inline constexpr UINT VK_F18 = 0x81;
inline constexpr UINT VK_F19 = 0x82;
inline constexpr UINT VK_F20 = 0x83;
inline constexpr UINT VK_F21 = 0x84;
inline constexpr UINT VK_F22 = 0x85;
inline constexpr UINT VK_F23 = 0x86;
inline constexpr UINT VK_F24 = 0x87;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
inline constexpr UINT VK_OEM_1 = 0xBA;       ///< ";:" on a US keyboard
inline constexpr UINT VK_OEM_PLUS = 0xBB;    ///< "=+"
inline constexpr UINT VK_OEM_COMMA = 0xBC;   ///< ",<"
inline constexpr UINT VK_OEM_MINUS = 0xBD;   ///< "-_"
inline constexpr UINT VK_OEM_PERIOD = 0xBE;  ///< ".>"
inline constexpr UINT VK_OEM_2 = 0xBF;       ///< "/?"
inline constexpr UINT VK_OEM_3 = 0xC0;       ///< "`~"
inline constexpr UINT VK_OEM_4 = 0xDB;       ///< "[{"
inline constexpr UINT VK_OEM_5 = 0xDC;       ///< backslash and bar
inline constexpr UINT VK_OEM_6 = 0xDD;       ///< "]}"
inline constexpr UINT VK_OEM_7 = 0xDE;       ///< quote and double quote
///@}

// ---- Window data --------------------------------------------------------------
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// ---- System metrics -------------------------------------------------------------
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

// ---- Cursors ----------------------------------------------------------------------
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCEA(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline const LPCSTR IDC_HELP = MAKEINTRESOURCEA(32651);

// ---- Message box --------------------------------------------------------------------
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// ---- Records ------------------------------------------------------------------------
/// A queued message, as GetMessageA and PeekMessageA hand it out.
struct MSG {
  HWND hwnd = nullptr;  ///< the window it is for (null for thread messages)
  UINT message = 0;     ///< the message number
  WPARAM wParam = 0;    ///< first parameter
  LPARAM lParam = 0;    ///< second parameter
  DWORD time = 0;       ///< when it was queued, on the GetTickCount clock
  POINT pt;             ///< the pointer's screen position then
};

/// A window class to register (RegisterClassA).
struct WNDCLASSA {
  UINT style = 0;                 ///< CS_* flags
  WNDPROC lpfnWndProc = nullptr;  ///< the procedure of the class's windows
  int cbClsExtra = 0;             ///< unused
  int cbWndExtra = 0;             ///< unused
  HINSTANCE hInstance = nullptr;  ///< unused
  HCURSOR hCursor = nullptr;      ///< the cursor over the client area
  /// The background WM_ERASEBKGND's default fills with; CLR_NONE for none.
  COLORREF background = CLR_NONE;
  LPCSTR lpszMenuName = nullptr;   ///< unused
  LPCSTR lpszClassName = nullptr;  ///< the class's name
};

/// The arguments of CreateWindowExA, as WM_NCCREATE and WM_CREATE carry them.
struct CREATESTRUCTA {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG_PTR style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

/// What BeginPaint hands to a WM_PAINT handler.
struct PAINTSTRUCT {
  HDC hdc = nullptr;    ///< the context to paint with
  BOOL fErase = FALSE;  ///< TRUE: the background still has to be drawn
  RECT rcPaint;         ///< the bounds of the region to paint
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};

/// A top-level window's size limits, which WM_GETMINMAXINFO lets the window
/// change (outer sizes).
struct MINMAXINFO {
  POINT ptReserved;      ///< unused
  POINT ptMaxSize;       ///< the size when maximised
  POINT ptMaxPosition;   ///< the position when maximised
  POINT ptMinTrackSize;  ///< the smallest size the user can resize to
  POINT ptMaxTrackSize;  ///< the largest size the user can resize to
};

/// A window's new place, in WM_WINDOWPOSCHANGING (which may change it) and
/// WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

/// A window's show state and normal rectangle (GetWindowPlacement). Laid out
/// as the original record: 44 bytes, the size callers store in length.
struct WINDOWPLACEMENT {
  UINT length = 0;
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44);

/// A local date and time (GetLocalTime); wDayOfWeek 0 is Sunday.
struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;
  WORD wDayOfWeek = 0;
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

// ---- Window classes and windows ----------------------------------------------------
/// Registers a window class under wc->lpszClassName (names compare without
/// case). Returns a class atom, 0 when the name is taken or missing or the
/// class has no procedure.
WORD RegisterClassA(const WNDCLASSA* wc);
/// Forgets a class; FALSE while a window of it exists.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
/// Copies a registered class's settings into wc; FALSE for an unknown name.
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* wc);

/// Creates a window of a registered class: a child of `parent` with WS_CHILD
/// (`menu` is then its identifier), else a top-level window owned by
/// `parent`, with a surface on the display. Sends WM_NCCREATE, WM_CREATE and
/// WM_WINDOWPOSCHANGED, and shows it with WS_VISIBLE. Null when the class is
/// unknown or the window refused to be created; a top-level window without a
/// display raises EOSError.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);
/// Destroys the window, its children and the windows it owns (WM_DESTROY,
/// then WM_NCDESTROY); its handle is dead afterwards.
BOOL DestroyWindow(HWND hwnd);
/// Whether hwnd is a window that exists.
BOOL IsWindow(HWND hwnd);
/// Whether hwnd lies inside parent (at any depth).
BOOL IsChild(HWND parent, HWND hwnd);
/// A child window's parent, a top-level window's owner, or null.
HWND GetParent(HWND hwnd);
/// Moves a child window into another parent; returns the old one.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestorRoot(HWND hwnd);  ///< the top-level window that holds hwnd

/// Moves, resizes and restacks a window (SWP_* flags say what to leave);
/// sends WM_WINDOWPOSCHANGING, then WM_WINDOWPOSCHANGED, which the default
/// procedure turns into WM_MOVE and WM_SIZE. Coordinates are the parent's
/// client coordinates for a child, screen coordinates for a top-level window.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// SetWindowPos without restacking; repaint FALSE invalidates nothing.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
/// The client area in client coordinates: (0, 0, width, height).
BOOL GetClientRect(HWND hwnd, RECT* rect);
/// The outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
/// Converts a point between the window's client coordinates and the screen.
///@{
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
///@}
/// Converts points from one window's client coordinates to another's (null:
/// the screen); returns the offset packed as MAKELPARAM(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
/// Grows a client rectangle to the outer rectangle of a window with these
/// styles.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

/// Shows, hides, maximises, minimises or restores a window (SW_*). Returns
/// whether it was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);  ///< visible itself and every ancestor
/// Whether a window is maximised / minimised.
///@{
BOOL IsZoomed(HWND hwnd);
BOOL IsIconic(HWND hwnd);
///@}
/// The show command and normal rectangle; placement->length must be
/// sizeof(WINDOWPLACEMENT).
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
/// Enables or disables input to a window (WM_ENABLE). Returns whether it was
/// disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
/// Whether the window takes input.
BOOL IsWindowEnabled(HWND hwnd);

/// The window's text (a top-level window's title), through WM_SETTEXT,
/// WM_GETTEXT and WM_GETTEXTLENGTH. GetWindowTextA copies at most size - 1
/// bytes and a terminating zero, and returns the bytes copied.
///@{
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND hwnd);
///@}
/// A field of the window by GWL_ / GWLP_ index: procedure, identifier,
/// styles, user data. The setter returns the old value.
///@{
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
///@}

// ---- Messages ----------------------------------------------------------------------------
/// Calls the window's procedure at once and returns its answer (0 for a
/// window that does not exist).
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Queues a message for the window (null: for the thread); FALSE for a
/// window that does not exist.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Takes the next message for hwnd's tree (null: any) within the filter
/// range (0, 0: any), waiting for one; FALSE when it is WM_QUIT. Presents
/// what was drawn before it waits.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
/// GetMessageA without waiting: FALSE when there is no message. PM_REMOVE
/// takes the message, PM_NOREMOVE leaves it queued.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
/// Waits until the display reports something or the next timer is due.
BOOL WaitMessage();
/// Posts WM_CHAR for a WM_KEYDOWN that types a character.
BOOL TranslateMessage(const MSG* msg);
/// Hands a message to its window's procedure, or a WM_TIMER to the timer's
/// TIMERPROC when it has one; returns the procedure's answer.
LRESULT DispatchMessageA(const MSG* msg);
/// The default handling of every message a window procedure passes on:
/// WM_CLOSE destroys the window, WM_PAINT validates, WM_ERASEBKGND fills the
/// class background, WM_SETCURSOR asks the parent and then shows the class
/// cursor, WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE, the text messages
/// keep the window text, WM_SYSCOMMAND sizes (SC_SIZE runs the interactive
/// resize), maximises, minimises, restores or closes; others answer 0.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Calls proc with the message (0 for a null proc).
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Asks for WM_QUIT with the exit code, which ends the message loop.
void PostQuitMessage(int exitCode);
/// The time of the message fetched last.
DWORD GetMessageTime();

// ---- Painting ------------------------------------------------------------------------------
/// Adds a rectangle (null: the client area) to the window's update region;
/// with erase, the next BeginPaint sends WM_ERASEBKGND. A window without
/// WS_CLIPCHILDREN invalidates its children under the rectangle too.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
/// Removes a rectangle (null: the client area) from the update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
/// The bounds of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
/// Sends WM_PAINT at once when the window needs painting, then presents.
BOOL UpdateWindow(HWND hwnd);
/// Invalidates, validates and paints by RDW_* flags, over a rectangle, a
/// region or (both null) the client area.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, const gfx::Region* region, UINT flags);
/// Starts a paint: takes the update region, erases (WM_ERASEBKGND) when an
/// erase was asked for, and returns a context on the window's part of the
/// back buffer, clipped to the region; ps tells whether the background still
/// needs drawing.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
/// Ends a paint: frees the context and presents once nothing in the
/// window's tree is left to paint.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
/// A context over the window's whole visible part, for drawing outside a
/// paint; ReleaseDC frees it and presents what was drawn.
///@{
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
///@}

// ---- Timers ---------------------------------------------------------------------------------
/// Starts (or restarts) a timer that queues WM_TIMER for hwnd every elapse
/// ms (at least 10); one WM_TIMER per due timer, however late the loop is.
/// With proc, DispatchMessageA calls proc instead of the window procedure.
/// Returns the timer's id, or 0 when no timer is left (see SetTimerLimit).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
/// Stops a timer; FALSE when there was none.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Input ------------------------------------------------------------------------------------
/// Sends all pointer input to hwnd until ReleaseCapture, wherever the
/// pointer is; the window losing the capture gets WM_CAPTURECHANGED.
/// SetCapture returns the previous capture window.
///@{
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
///@}
/// The window holding the capture, or null.
HWND GetCapture();
/// Sends key input to hwnd (WM_KILLFOCUS to the old focus, WM_SETFOCUS to
/// the new); returns the previous focus.
HWND SetFocus(HWND hwnd);
/// The focus window, or null.
HWND GetFocus();
/// The top-level window of the focus, or null.
HWND GetActiveWindow();
/// The deepest visible, enabled window at a screen point, or null.
HWND WindowFromPoint(POINT screenPt);
/// A standard cursor by IDC_* identifier (instance must be null); null for
/// other names.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
/// Shows a cursor over the window under the pointer; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
/// The cursor SetCursor chose last.
HCURSOR GetCursor();
/// The pointer's last known screen position.
BOOL GetCursorPos(POINT* pt);
/// The longest time between the presses of a double click: 500 ms.
UINT GetDoubleClickTime();
/// 0x8000 (negative) while the key or button is down, as the program's
/// windows last heard of it (the mouse buttons and every virtual key).
short GetKeyState(int vk);

// ---- System -------------------------------------------------------------------------------------
/// A system measure (SM_*): the screen size from the display, fixed frame,
/// caption, icon and scroll bar sizes, 0 for unknown indexes.
int GetSystemMetrics(int index);
/// The local date and time from the display.
void GetLocalTime(SYSTEMTIME* time);
/// Milliseconds on the display's monotonic clock (timers run on it).
DWORD GetTickCount();

/// Shows a modal message box with text, caption, an OK button and, for
/// MB_ICONERROR, a stop icon; the owner is disabled meanwhile and timers and
/// paints go on. Returns IDOK. Without any display, or when the box itself
/// cannot be made or drawn (memory runs out, say), the message goes to
/// standard error instead.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

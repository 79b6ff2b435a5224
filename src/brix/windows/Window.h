/// @file
/// One node of the window tree: what HWND points to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brix/graphics/Region.h>
#include <brix/graphics/Scale.h>
#include <brix/graphics/Surface.h>
#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

/// A registered window class (RegisterClassA).
struct WindowClass {
  std::string name;                ///< the name windows are created with
  UINT style = 0;                  ///< CS_* flags
  WNDPROC proc = nullptr;          ///< the window procedure of its windows
  HCURSOR cursor = nullptr;        ///< the cursor WM_SETCURSOR's default shows
  COLORREF background = CLR_NONE;  ///< what WM_ERASEBKGND's default fills with
};

/// A window, child or top-level. WindowTree creates and frees them; the
/// Win32-style calls read and change the fields.
class Window {
 public:
  /// A window of class cls, not yet in the tree.
  Window(const WindowClass* cls, DWORD style, DWORD exStyle);

  const WindowClass* cls;  ///< the window's class
  WNDPROC proc;            ///< the window procedure (the class's, unless replaced)
  DWORD style;             ///< WS_* flags
  DWORD exStyle;           ///< WS_EX_* flags
  std::string text;        ///< the title (WM_SETTEXT)
  LONG_PTR userData = 0;   ///< GWLP_USERDATA: a control's pointer
  LONG_PTR id = 0;         ///< GWLP_ID: a child window's identifier

  Window* parent = nullptr;       ///< the window that contains a child window
  Window* owner = nullptr;        ///< the owner of a top-level window
  std::vector<Window*> children;  ///< z-order, bottom first
  /// Outer rectangle: in the parent's client coordinates for a child window,
  /// in screen coordinates for a top-level one.
  RECT rect;
  RECT normalRect;  ///< a top-level window's rectangle when neither maximised nor minimised

  gfx::Region update;         ///< client coordinates
  bool erasePending = false;  ///< the next BeginPaint sends WM_ERASEBKGND
  bool destroying = false;    ///< WM_DESTROY has been sent

  /// Top-level windows only: the display's surface and the back buffer that
  /// every paint of the window and its children draws into. The buffer is in
  /// device pixels: gfx::DeviceSize of the client size at `scale`, the
  /// surface's device scale in 120ths (from Display::SurfaceScale when the
  /// surface is made, then from ScaleChanged events).
  ///@{
  SurfaceId surface = 0;
  gfx::Surface back;
  int scale = gfx::kScale1;
  ///@}
  /// The logical size the back buffer holds (the client size, unless
  /// backShort).
  SIZE BackLogicalSize() const;
  /// The back buffer could not grow to the client size and holds an older,
  /// smaller one: drawing and presenting stop at its edges.
  bool backShort = false;
  /// The user asked to close the window while it was disabled (a modal box
  /// was up); the request is posted when the window is enabled again.
  bool closeHeld = false;
  gfx::Region dirty;     ///< back-buffer pixels not yet presented
  gfx::Surface ownIcon;  ///< a top-level window's own icon; empty: the application's

  /// What the style says.
  ///@{
  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return !IsChild(); }
  bool IsVisible() const { return (style & WS_VISIBLE) != 0; }
  bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
  bool IsMaximized() const { return (style & WS_MAXIMIZE) != 0; }
  bool IsMinimized() const { return (style & WS_MINIMIZE) != 0; }
  /// A top-level tooltip: never activated, and pointer input passes through.
  bool IsTooltip() const {
    constexpr DWORD tooltip = WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
    return IsTopLevel() && (style & WS_POPUP) && (exStyle & tooltip) == tooltip;
  }
  /// A top-level popup menu: never activated, holding the input while it shows.
  bool IsPopupMenu() const {
    return IsTopLevel() && (style & WS_POPUP) &&
           (exStyle & (WS_EX_NOACTIVATE | WS_EX_TRANSPARENT)) == WS_EX_NOACTIVATE;
  }
  /// The kind of surface the window's style asks for.
  SurfaceKind Kind() const {
    return IsTooltip()     ? SurfaceKind::Tooltip
           : IsPopupMenu() ? SurfaceKind::PopupMenu
                           : SurfaceKind::Toplevel;
  }
  ///@}

  /// Non-client frame around the client area, per side.
  RECT Insets() const;
  /// The client area's size.
  SIZE ClientSize() const;
  /// The client area within the parent's client area (screen for top-level windows).
  RECT ClientRectInParent() const;
  /// The top-level window this one is in (itself for a top-level window).
  ///@{
  Window* Root();
  const Window* Root() const;
  ///@}
  /// Where this window's client (0, 0) lies in its top-level's back buffer.
  POINT ClientOriginInRoot() const;
  /// Where this window's client (0, 0) lies on the screen.
  POINT ClientOriginOnScreen() const;
  /// Visible itself and every ancestor, and its top-level not minimised.
  bool IsShowing() const;
  /// Whether this window is ancestor or lies inside it.
  bool IsInSubtreeOf(const Window* ancestor) const;
  /// The part of the client area that drawing may touch, in back-buffer
  /// coordinates: cut by the ancestors, by siblings above it where
  /// WS_CLIPSIBLINGS asks, and by its children where WS_CLIPCHILDREN asks.
  gfx::Region VisibleRegionInRoot() const;
};

/// The outer rectangle around a client rectangle, and back.
///@{
RECT InflateByInsets(const RECT& client, const RECT& insets);
RECT DeflateByInsets(const RECT& outer, const RECT& insets);
///@}

}  // namespace win

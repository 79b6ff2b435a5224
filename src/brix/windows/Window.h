// One node of the window tree: what HWND points to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <brix/graphics/Region.h>
#include <brix/graphics/Surface.h>
#include <brix/windows/Display.h>
#include <brix/windows/WinUser.h>

namespace win {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  COLORREF background = CLR_NONE;
};

class Window {
 public:
  Window(const WindowClass* cls, DWORD style, DWORD exStyle);

  const WindowClass* cls;
  WNDPROC proc;
  DWORD style;
  DWORD exStyle;
  std::string text;
  LONG_PTR userData = 0;
  LONG_PTR id = 0;

  Window* parent = nullptr;       // the window that contains a child window
  Window* owner = nullptr;        // the owner of a top-level window
  std::vector<Window*> children;  // z-order, bottom first
  // Outer rectangle: in the parent's client coordinates for a child window,
  // in screen coordinates for a top-level one.
  RECT rect;
  RECT normalRect;  // a top-level window's rectangle when neither maximised nor minimised

  gfx::Region update;  // client coordinates
  bool erasePending = false;
  bool destroying = false;

  // Top-level windows only: the display's surface and the back buffer that
  // every paint of the window and its children draws into.
  SurfaceId surface = 0;
  gfx::Surface back;
  gfx::Region dirty;  // back-buffer pixels not yet presented

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return !IsChild(); }
  bool IsVisible() const { return (style & WS_VISIBLE) != 0; }
  bool IsEnabled() const { return (style & WS_DISABLED) == 0; }
  bool IsMaximized() const { return (style & WS_MAXIMIZE) != 0; }
  bool IsMinimized() const { return (style & WS_MINIMIZE) != 0; }

  // Non-client frame around the client area, per side.
  RECT Insets() const;
  SIZE ClientSize() const;
  // The client area within the parent's client area (screen for top-level windows).
  RECT ClientRectInParent() const;
  Window* Root();
  const Window* Root() const;
  // Where this window's client (0, 0) lies in its top-level's back buffer.
  POINT ClientOriginInRoot() const;
  POINT ClientOriginOnScreen() const;
  // Visible itself and every ancestor, and its top-level not minimised.
  bool IsShowing() const;
  bool IsInSubtreeOf(const Window* ancestor) const;
  // The part of the client area that drawing may touch, in back-buffer
  // coordinates: cut by the ancestors, by siblings above it where
  // WS_CLIPSIBLINGS asks, and by its children where WS_CLIPCHILDREN asks.
  gfx::Region VisibleRegionInRoot() const;
};

RECT InflateByInsets(const RECT& client, const RECT& insets);
RECT DeflateByInsets(const RECT& outer, const RECT& insets);

}  // namespace win

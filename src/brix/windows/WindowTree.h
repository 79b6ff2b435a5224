/// @file
/// Creating, destroying, placing and showing windows.
#pragma once

#include <brix/windows/Window.h>

namespace win {

/// The operations on the window tree behind CreateWindowExA, DestroyWindow,
/// SetWindowPos, ShowWindow and SetParent, with the messages they send.
class WindowTree {
 public:
  /// Creates a window (and, for a top-level one, its surface and back
  /// buffer), sends WM_NCCREATE and WM_CREATE; null when the class is unknown,
  /// the parent is gone or the window refused to be created. What throws on
  /// the way (no display, the display failing to make the surface, a window
  /// procedure) propagates with the window gone: none is left registered.
  static Window* Create(const CREATESTRUCTA& cs);
  /// Destroys a window with its children and owned windows: WM_DESTROY
  /// parents first, WM_NCDESTROY children first, then frees them.
  static bool Destroy(Window* w);
  /// Moves/resizes/restacks; `fromDisplay` when the display already did it.
  static bool SetPos(Window* w, Window* insertAfter, RECT newRect, UINT flags, bool fromDisplay);
  /// ShowWindow: applies an SW_* command; returns whether w was visible.
  static bool Show(Window* w, int cmd);
  /// Moves a child window into another parent; returns the old parent.
  static Window* SetParent(Window* w, Window* newParent);
  /// The window's size limits as WM_GETMINMAXINFO changed them, from defaults
  /// that a top-level window takes from the screen and a child window from its
  /// parent's client area (no minimum, no maximum tracking size of its own).
  static MINMAXINFO QueryMinMax(Window* w);
  /// Applies a maximise/minimise/restore that the window manager did.
  static void ApplyDisplayState(Window* w, ShowState state);
  /// Tells the display the window's size limits from WM_GETMINMAXINFO; a
  /// maximum only where the window set one.
  static void PushSizeLimits(Window* w);
  /// Gives a top-level window a new device scale (a ScaleChanged event):
  /// the back buffer is remade at the new device size, the logical size
  /// stays, and the whole window is painted anew.
  static void SetScale(Window* w, int scale120);

 private:
  static void Reveal(Window* w);
  static void Conceal(Window* w);
  static void SyncDisplayState(Window* w);
  static void SetState(Window* w, int cmd);
  static void SendPosChanged(Window* w, UINT flags);
  static void InvalidateAfterMove(Window* w, const RECT& oldRect, const RECT& oldClient);
  static void Restack(Window* w, Window* insertAfter);
  static void SendDestroy(Window* w);
  static void Free(Window* w);
  static void Discard(Window* w);
  static void SendCreate(Window* w, const CREATESTRUCTA& csIn);
};

}  // namespace win

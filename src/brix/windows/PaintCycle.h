/// @file
/// Update regions, the erase step, device contexts on a window's back buffer
/// and presenting what was drawn once a top-level window has nothing left to
/// paint.
#pragma once

#include <brix/graphics/Region.h>
#include <brix/windows/Window.h>

namespace win {

/// The painting machinery behind InvalidateRect, BeginPaint, GetDC and
/// UpdateWindow. All of it works on the window tree; nothing is kept here.
class PaintCycle {
 public:
  /// Adds `region` (client coordinates) to the update region. A window without
  /// WS_CLIPCHILDREN draws over its children, so they are invalidated with it;
  /// `allChildren` does the same for any window.
  static void Invalidate(Window* w, const gfx::Region& region, bool erase, bool allChildren);
  /// Invalidates the whole client area of w and all its children.
  static void InvalidateAll(Window* w, bool erase);
  /// Removes `region` from the update region (and the children's with
  /// `allChildren`); an emptied update region needs no erase either.
  static void Validate(Window* w, const gfx::Region& region, bool allChildren);
  /// Whether the window's update region is not empty.
  static bool NeedsPaint(const Window* w);
  /// The first window of the tree, parents before children, that needs a paint.
  /// In the tree of `filter`, or among all top-level windows when it is null.
  static Window* FindNeedingPaint(Window* filter);
  /// Whether any visible window of a showing tree still needs a paint.
  static bool TreeNeedsPaint(Window* root);

  /// BeginPaint: takes the update region (validating it), sends
  /// WM_ERASEBKGND when an erase is pending, and returns a context on the back
  /// buffer clipped to the update region and the window's visible part.
  static HDC Begin(Window* w, PAINTSTRUCT* ps);
  /// EndPaint: frees the context, marks what it could touch as dirty and
  /// presents once the tree is settled.
  static void End(Window* w, const PAINTSTRUCT* ps);
  /// GetDC / ReleaseDC: a context over the window's whole visible part, and
  /// its release, which presents like End.
  ///@{
  static HDC GetDC(Window* w);
  static void ReleaseDC(Window* w, HDC dc);
  ///@}

  /// Presents the back buffer's changed pixels, unless a window of the tree
  /// still has to paint (then the present waits for it, so that a parent's
  /// drawing never shows without the children drawn over it).
  static void PresentIfSettled(Window* root);
  /// PresentIfSettled for every top-level window.
  static void PresentAllSettled();
  /// Paints `w` at once when it needs it (UpdateWindow), then presents.
  static void UpdateNow(Window* w, bool allChildren);

  /// The window's client area as a region (client coordinates).
  static gfx::Region ClientRegion(const Window* w);
};

}  // namespace win

// Update regions, the erase step, device contexts on a window's back buffer
// and presenting what was drawn once a top-level window has nothing left to
// paint.
#pragma once

#include <brix/graphics/Region.h>
#include <brix/windows/Window.h>

namespace win {

class PaintCycle {
 public:
  // Adds `region` (client coordinates) to the update region. A window without
  // WS_CLIPCHILDREN draws over its children, so they are invalidated with it;
  // `allChildren` does the same for any window.
  static void Invalidate(Window* w, const gfx::Region& region, bool erase, bool allChildren);
  static void InvalidateAll(Window* w, bool erase);
  static void Validate(Window* w, const gfx::Region& region, bool allChildren);
  static bool NeedsPaint(const Window* w);
  // The first window of the tree, parents before children, that needs a paint.
  static Window* FindNeedingPaint(Window* filter);
  static bool TreeNeedsPaint(Window* root);

  static HDC Begin(Window* w, PAINTSTRUCT* ps);
  static void End(Window* w, const PAINTSTRUCT* ps);
  static HDC GetDC(Window* w);
  static void ReleaseDC(Window* w, HDC dc);

  // Presents the back buffer's changed pixels, unless a window of the tree
  // still has to paint (then the present waits for it, so that a parent's
  // drawing never shows without the children drawn over it).
  static void PresentIfSettled(Window* root);
  static void PresentAllSettled();
  // Paints `w` at once when it needs it (UpdateWindow), then presents.
  static void UpdateNow(Window* w, bool allChildren);

  static gfx::Region ClientRegion(const Window* w);
};

}  // namespace win

/*
 * Tracks what each window still has to paint and brings finished drawing to the display.
 * Invalidate grows a window's update region, Begin takes it and returns a context on the root
 * window's back buffer, End adds the context's clip to the root's dirty region, and
 * PresentIfSettled shows it. The regions live on the windows; only the set of open contexts is
 * kept here. Each Begin or GetDC needs its End or ReleaseDC, or the drawing is not marked dirty.
 */
#include <brix/windows/PaintCycle.h>

#include <memory>
#include <set>

#include <brix/windows/System.h>

namespace win {

namespace {

// Device contexts handed out by BeginPaint and GetDC, freed by EndPaint/ReleaseDC.
std::set<HDC>& OpenContexts() {
  static std::set<HDC> contexts;
  return contexts;
}

// The whole tree draws into the root's one buffer, so the origin and the clip must both be in root
// coordinates.
HDC NewContext(Window* w, gfx::Region clipInRoot) {
  Window* root = w->Root();
  HDC dc = new gfx::DeviceContext(&root->back, w->ClientOriginInRoot(), std::move(clipInRoot),
                                  root->scale);
  OpenContexts().insert(dc);
  return dc;
}

void CloseContext(Window* w, HDC dc) {
  // A handle not in the set, such as one already released, is ignored, which prevents a double
  // delete.
  if (!OpenContexts().erase(dc)) return;
  // The whole clip counts as changed, whatever was really drawn. If the window died while
  // painting, the context is just freed.
  if (System::Get().IsLive(w)) w->Root()->dirty.Union(dc->Clip());
  delete dc;
}

// With the client origin at (8, 30), the rectangle (0, 0, 10, 10) becomes (8, 30, 18, 40).
gfx::Region ToRoot(const Window* w, gfx::Region r) {
  POINT o = w->ClientOriginInRoot();
  r.Offset(o.x, o.y);
  return r;
}

bool AnyNeedsPaint(const Window* w) {
  // A hidden window cuts off its subtree, so an update region left inside it cannot hold back
  // presenting.
  if (!w->IsVisible()) return false;
  if (PaintCycle::NeedsPaint(w)) return true;
  for (const Window* c : w->children)
    if (AnyNeedsPaint(c)) return true;
  return false;
}

Window* FirstNeedingPaint(Window* w) {
  if (!w->IsShowing()) return nullptr;
  if (PaintCycle::NeedsPaint(w)) return w;
  for (Window* c : w->children)
    if (Window* found = FirstNeedingPaint(c)) return found;
  return nullptr;
}

}  // namespace

gfx::Region PaintCycle::ClientRegion(const Window* w) {
  SIZE s = w->ClientSize();
  return gfx::Region(RECT{0, 0, s.cx, s.cy});
}

void PaintCycle::Invalidate(Window* w, const gfx::Region& region, bool erase, bool allChildren) {
  if (!w->IsVisible()) return;
  gfx::Region r = region;
  r.Intersect(ClientRegion(w));
  if (r.IsEmpty()) return;
  w->update.Union(r);
  // Only ever set here: a later call without erase does not cancel an erase already pending.
  if (erase) w->erasePending = true;
  if ((w->style & WS_CLIPCHILDREN) && !allChildren) return;
  for (Window* c : w->children) {
    // For a child at (20, 30) with a 50 x 50 client area, (0, 0, 100, 100) shifts to (-20, -30,
    // 80, 70), and the call below cuts that to (0, 0, 50, 50). A child outside the region ends up
    // empty and returns early.
    gfx::Region cr = r;
    cr.Offset(-c->rect.left, -c->rect.top);
    Invalidate(c, cr, erase, allChildren);
  }
}

void PaintCycle::InvalidateAll(Window* w, bool erase) {
  Invalidate(w, ClientRegion(w), erase, true);
}

void PaintCycle::Validate(Window* w, const gfx::Region& region, bool allChildren) {
  w->update.Subtract(region);
  if (w->update.IsEmpty()) w->erasePending = false;
  // WS_CLIPCHILDREN plays no part here, unlike in Invalidate.
  if (!allChildren) return;
  for (Window* c : w->children) {
    gfx::Region cr = region;
    cr.Offset(-c->rect.left, -c->rect.top);
    Validate(c, cr, true);
  }
}

bool PaintCycle::NeedsPaint(const Window* w) { return !w->update.IsEmpty(); }

Window* PaintCycle::FindNeedingPaint(Window* filter) {
  if (filter) return FirstNeedingPaint(filter);
  for (Window* root : System::Get().TopLevels())
    if (Window* w = FirstNeedingPaint(root)) return w;
  return nullptr;
}

bool PaintCycle::TreeNeedsPaint(Window* root) { return root->IsShowing() && AnyNeedsPaint(root); }

HDC PaintCycle::Begin(Window* w, PAINTSTRUCT* ps) {
  gfx::Region update = w->update;
  gfx::Region clip = w->VisibleRegionInRoot();
  clip.Intersect(ToRoot(w, update));
  bool erase = w->erasePending;
  // Cleared before WM_ERASEBKGND is sent, so that anything the handler invalidates stays pending
  // for another paint.
  w->update.Clear();
  w->erasePending = false;
  HDC dc = NewContext(w, clip);
  BOOL erased = FALSE;
  if (erase) erased = Deliver(w, WM_ERASEBKGND, WPARAM(dc), 0) != 0;
  if (ps) {
    ps->hdc = dc;
    // True only when an erase was due and the handler returned 0, which leaves the background to
    // the caller.
    ps->fErase = erase && !erased;
    // Uses the copy, as the window's own region is empty by now. The bounds are in client
    // coordinates and can be larger than the clip.
    ps->rcPaint = update.Bounds();
  }
  return dc;
}

void PaintCycle::End(Window* w, const PAINTSTRUCT* ps) {
  if (!ps) return;
  Window* root = System::Get().IsLive(w) ? w->Root() : nullptr;
  CloseContext(w, ps->hdc);
  if (root) PresentIfSettled(root);
}

// Leaves the update region alone, so a pending paint still comes.
HDC PaintCycle::GetDC(Window* w) { return NewContext(w, w->VisibleRegionInRoot()); }

void PaintCycle::ReleaseDC(Window* w, HDC dc) {
  Window* root = System::Get().IsLive(w) ? w->Root() : nullptr;
  CloseContext(w, dc);
  if (root) PresentIfSettled(root);
}

void PaintCycle::PresentIfSettled(Window* root) {
  // Every early return keeps the dirty region, so postponed pixels add up and go out with a later
  // present.
  if (root->dirty.IsEmpty() || !root->surface || TreeNeedsPaint(root)) return;
  if (!root->IsShowing()) return;
  // The buffer's device pixels under the changed logical ones (each display
  // cuts the rectangle to the buffer).
  const RECT bounds = gfx::ToDevice(root->dirty.Bounds(), root->scale);
  // Cleared only after its bounds were read. Being bounds, changes at (0, 0, 10, 10) and (90, 90,
  // 100, 100) go out as the one logical rectangle (0, 0, 100, 100).
  root->dirty.Clear();
  System::Get().display().Present(root->surface, root->back, bounds);
}

void PaintCycle::PresentAllSettled() {
  for (Window* root : System::Get().TopLevels()) PresentIfSettled(root);
}

void PaintCycle::UpdateNow(Window* w, bool allChildren) {
  // Goes directly to the window, not through the queue. The handler may destroy windows, hence the
  // live checks after it.
  if (NeedsPaint(w) && w->IsShowing()) Deliver(w, WM_PAINT, 0, 0);
  if (allChildren && System::Get().IsLive(w)) {
    // A copy, because a child's handler may change the list during the loop.
    std::vector<Window*> children = w->children;
    for (Window* c : children)
      if (System::Get().IsLive(c)) UpdateNow(c, true);
  }
  if (System::Get().IsLive(w)) PresentIfSettled(w->Root());
}

}  // namespace win

// ---- the painting calls ----

using win::PaintCycle;
using win::System;

namespace {
gfx::Region RegionOf(HWND hwnd, const RECT* rect) {
  return rect ? gfx::Region(*rect) : PaintCycle::ClientRegion(hwnd);
}
}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!System::Get().IsLive(hwnd)) return FALSE;
  PaintCycle::Invalidate(hwnd, RegionOf(hwnd, rect), erase, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!System::Get().IsLive(hwnd)) return FALSE;
  PaintCycle::Validate(hwnd, RegionOf(hwnd, rect), false);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  if (!System::Get().IsLive(hwnd)) return FALSE;
  // The region is only read, so the paint stays due.
  if (rect) *rect = hwnd->update.Bounds();
  return !hwnd->update.IsEmpty();
}

BOOL UpdateWindow(HWND hwnd) {
  if (!System::Get().IsLive(hwnd)) return FALSE;
  PaintCycle::UpdateNow(hwnd, false);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, const gfx::Region* region, UINT flags) {
  if (!System::Get().IsLive(hwnd)) return FALSE;
  // A region takes precedence over rect; with both null the whole client area is meant.
  gfx::Region r = region ? *region : RegionOf(hwnd, rect);
  bool all = (flags & RDW_ALLCHILDREN) != 0;
  if (flags & RDW_INVALIDATE) PaintCycle::Invalidate(hwnd, r, (flags & RDW_ERASE) != 0, all);
  // Comes after the invalidation, so with both flags set the area ends up validated, and the
  // update below sees the result of both.
  if (flags & RDW_VALIDATE) PaintCycle::Validate(hwnd, r, all);
  if (flags & RDW_UPDATENOW) PaintCycle::UpdateNow(hwnd, all);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!System::Get().IsLive(hwnd)) return nullptr;
  return PaintCycle::Begin(hwnd, ps);
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  PaintCycle::End(hwnd, ps);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!System::Get().IsLive(hwnd)) return nullptr;
  return PaintCycle::GetDC(hwnd);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  PaintCycle::ReleaseDC(hwnd, dc);
  // The result is 1 even for a context that CloseContext ignored.
  return 1;
}

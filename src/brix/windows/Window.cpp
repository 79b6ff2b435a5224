/*
 * Works out where windows lie and which pixels they may draw, by walking parent links. Taking the
 * frame off a window's outer rectangle gives its client area, and summing those offsets up the
 * tree gives back-buffer coordinates, on which the clipping is built. Nothing is cached, so each
 * result follows the current rectangles, styles and child order.
 */
#include <brix/windows/Window.h>

#include <algorithm>
#include <cassert>

#include <brix/windows/WindowSystem.h>

namespace win {

Window::Window(const WindowClass* c, DWORD s, DWORD ex)
    : cls(c), proc(c->proc), style(s), exStyle(ex) {}

RECT Window::Insets() const {
  if (IsChild()) return {};
  return FrameInsets(style, exStyle);
}

SIZE Window::ClientSize() const {
  RECT c = ClientRectInParent();
  // An outer width of 4 with insets of 3 per side deflates to -2, reported as 0.
  return {std::max(0, c.Width()), std::max(0, c.Height())};
}

RECT Window::ClientRectInParent() const { return DeflateByInsets(rect, Insets()); }

Window* Window::Root() {
  Window* w = this;
  while (w->parent) w = w->parent;
  return w;
}

const Window* Window::Root() const {
  const Window* w = this;
  while (w->parent) w = w->parent;
  return w;
}

POINT Window::ClientOriginInRoot() const {
  POINT p;
  // Stops before adding the top-level's own offset, since the back buffer starts at its client
  // corner: client offsets 10 and 20 give 30.
  for (const Window* w = this; w->parent; w = w->parent) {
    RECT c = w->ClientRectInParent();
    p.x += c.left;
    p.y += c.top;
  }
  return p;
}

POINT Window::ClientOriginOnScreen() const {
  POINT p = ClientOriginInRoot();
  RECT rootClient = Root()->ClientRectInParent();
  return {p.x + rootClient.left, p.y + rootClient.top};
}

bool Window::IsShowing() const {
  for (const Window* w = this; w; w = w->parent) {
    if (!w->IsVisible()) return false;
    if (!w->parent && w->IsMinimized()) return false;
  }
  return true;
}

bool Window::IsInSubtreeOf(const Window* ancestor) const {
  for (const Window* w = this; w; w = w->parent)
    if (w == ancestor) return true;
  // A window counts as inside itself, which lets SetParent refuse the window as its own parent.
  return false;
}

namespace {

RECT Offset(RECT r, POINT by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// The client rectangle of `w` in back-buffer coordinates.
RECT ClientInRoot(const Window* w) {
  POINT o = w->ClientOriginInRoot();
  SIZE s = w->ClientSize();
  return {o.x, o.y, o.x + s.cx, o.y + s.cy};
}

// A child's outer rectangle in back-buffer coordinates.
RECT OuterInRoot(const Window* child) {
  return Offset(child->rect, child->parent->ClientOriginInRoot());
}

void SubtractSiblingsAbove(gfx::Region& region, const Window* w) {
  const auto& siblings = w->parent->children;
  // Children are stored bottom first, so those after `w` cover it; setting the flag after the test
  // keeps `w` itself out.
  bool above = false;
  for (const Window* s : siblings) {
    if (above && s->IsVisible()) region.Subtract(OuterInRoot(s));
    if (s == w) above = true;
  }
}

}  // namespace

gfx::Region Window::VisibleRegionInRoot() const {
  if (!IsShowing()) return {};
  gfx::Region region(ClientInRoot(this));
  for (const Window* w = this; w->parent; w = w->parent) {
    region.Intersect(ClientInRoot(w->parent));
    // Tested at each level, so siblings covering an ancestor also cut this window.
    if (w->style & WS_CLIPSIBLINGS) SubtractSiblingsAbove(region, w);
  }
  if (style & WS_CLIPCHILDREN) {
    for (const Window* c : children)
      if (c->IsVisible()) region.Subtract(OuterInRoot(c));
  }
  // After a failed resize the buffer can be smaller than the client area.
  const SIZE held = Root()->BackLogicalSize();
  region.Intersect(RECT{0, 0, held.cx, held.cy});
  return region;
}

SIZE Window::BackLogicalSize() const {
  return gfx::LogicalSize(SIZE{back.Width(), back.Height()}, scale);
}

RECT InflateByInsets(const RECT& c, const RECT& i) {
  return {c.left - i.left, c.top - i.top, c.right + i.right, c.bottom + i.bottom};
}

RECT DeflateByInsets(const RECT& o, const RECT& i) {
  return {o.left + i.left, o.top + i.top, o.right - i.right, o.bottom - i.bottom};
}

}  // namespace win

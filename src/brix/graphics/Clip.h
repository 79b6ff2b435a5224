// Where a device context may draw: a logical rectangle moved to target
// coordinates, cut to the target and to each box of the clip region.
#pragma once

#ifndef _WIN32
#include <pixman.h>
#endif

#include <algorithm>
#include <cstdint>

#include <brix/graphics/DeviceContext.h>

namespace gfx {

inline RECT IntersectRects(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A logical rectangle given by 64-bit edges (so that hostile extents cannot
// overflow) in target coordinates, cut to the target surface.
inline RECT TargetRect(const DeviceContext& dc, std::int64_t left, std::int64_t top,
                       std::int64_t right, std::int64_t bottom) {
  const Surface* t = dc.Target();
  if (!t) return {};
  auto cut = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
  const POINT o = dc.Origin();
  return {cut(left + o.x, t->Width()), cut(top + o.y, t->Height()), cut(right + o.x, t->Width()),
          cut(bottom + o.y, t->Height())};
}

inline RECT TargetRect(const DeviceContext& dc, const RECT& logical) {
  return TargetRect(dc, logical.left, logical.top, logical.right, logical.bottom);
}

// Calls visit(RECT) for each non-empty part of `target` (target coordinates,
// already inside the surface) that the clip region lets through.
template <class Visit>
void ForEachVisible(const DeviceContext& dc, const RECT& target, Visit&& visit) {
  if (target.IsEmpty()) return;
#ifdef _WIN32
  for (const RECT& box : dc.Clip().Rects()) {
    const RECT part = IntersectRects(target, box);
    if (!part.IsEmpty()) visit(part);
  }
#else
  int n = 0;
  auto* region = static_cast<pixman_region32_t*>(dc.Clip().Native());
  const pixman_box32_t* boxes = pixman_region32_rectangles(region, &n);
  for (int i = 0; i < n; ++i) {
    const RECT part = IntersectRects(target, {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    if (!part.IsEmpty()) visit(part);
  }
#endif
}

}  // namespace gfx

namespace gfx {

// Fills a rectangle of the target (already clipped) with one pixel value,
// through pixman's vectorised fill (row by row where there is no pixman).
inline void FillTarget(Surface& s, const RECT& r, std::uint32_t argb) {
  if (r.IsEmpty()) return;
#ifdef _WIN32
  for (int y = r.top; y < r.bottom; ++y) std::fill_n(s.Row(y) + r.left, r.Width(), argb);
#else
  pixman_fill(s.Data(), s.Width(), 32, r.left, r.top, r.Width(), r.Height(), argb);
#endif
}

}  // namespace gfx

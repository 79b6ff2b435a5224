// Where a device context may draw: a logical rectangle moved to target
// coordinates, cut to the target and to each box of the clip region.
#pragma once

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
  dc.Clip().ForEachRect([&](const RECT& box) {
    const RECT part = IntersectRects(target, box);
    if (!part.IsEmpty()) visit(part);
  });
}

}  // namespace gfx

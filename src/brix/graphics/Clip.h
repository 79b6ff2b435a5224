// Where a device context may draw: a logical rectangle moved to target
// logical coordinates, converted to the target's device pixels at the
// context's scale (each edge by the rounding rule of Scale.h), cut to the
// target and to each box of the clip region.
#pragma once

#include <algorithm>
#include <cstdint>

#include <brix/graphics/DeviceContext.h>

namespace gfx {

inline RECT IntersectRects(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// A target logical coordinate (64 bits, so that hostile extents cannot
// overflow) as a device one at `scale120`, by the rule of ToDevice.
inline std::int64_t DeviceEdge(std::int64_t logical, int scale120) {
  if (scale120 == kScale1) return logical;
  logical = std::clamp<std::int64_t>(logical, -(std::int64_t(1) << 40), std::int64_t(1) << 40);
  return detail::FloorDiv(logical * scale120 + kScale1 / 2, kScale1);
}

// A logical rectangle given by 64-bit edges (so that hostile extents cannot
// overflow) in the context's coordinates, in device pixels of the target
// and cut to it.
inline RECT TargetRect(const DeviceContext& dc, std::int64_t left, std::int64_t top,
                       std::int64_t right, std::int64_t bottom) {
  const Surface* t = dc.Target();
  if (!t) return {};
  const int s = dc.Scale();
  auto cut = [](std::int64_t v, int limit) { return int(std::clamp<std::int64_t>(v, 0, limit)); };
  const POINT o = dc.Origin();
  return {cut(DeviceEdge(left + o.x, s), t->Width()), cut(DeviceEdge(top + o.y, s), t->Height()),
          cut(DeviceEdge(right + o.x, s), t->Width()),
          cut(DeviceEdge(bottom + o.y, s), t->Height())};
}

inline RECT TargetRect(const DeviceContext& dc, const RECT& logical) {
  return TargetRect(dc, logical.left, logical.top, logical.right, logical.bottom);
}

// Calls visit(RECT) for each non-empty part of `target` (target device
// pixels, already inside the surface) that the clip region lets through.
template <class Visit>
void ForEachVisible(const DeviceContext& dc, const RECT& target, Visit&& visit) {
  if (target.IsEmpty()) return;
  dc.DeviceClip().ForEachRect([&](const RECT& box) {
    const RECT part = IntersectRects(target, box);
    if (!part.IsEmpty()) visit(part);
  });
}

}  // namespace gfx

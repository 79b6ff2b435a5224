/// @file
/// A set of pixels made of rectangles (update regions, clip regions).
#pragma once

#include <memory>
#include <vector>

#include <brix/base/WinTypes.h>

namespace gfx {

/// A set of pixels made of rectangles, with the set operations update and
/// clip regions need. Copies are independent.
class Region {
 public:
  /// The empty region.
  Region();
  /// The pixels of one rectangle.
  explicit Region(const RECT& r);
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;
  ~Region();

  /// Whether the region holds no pixel.
  bool IsEmpty() const;
  /// The smallest rectangle around the region; {0,0,0,0} when empty.
  RECT Bounds() const;
  /// Whether the pixel at (x, y) is in the region.
  bool Contains(int x, int y) const;
  /// The region as rectangles that do not overlap.
  std::vector<RECT> Rects() const;

  /// Empties the region.
  void Clear();
  /// Adds the pixels of r.
  ///@{
  void Union(const RECT& r);
  void Union(const Region& r);
  ///@}
  /// Keeps only the pixels also in r.
  ///@{
  void Intersect(const RECT& r);
  void Intersect(const Region& r);
  ///@}
  /// Removes the pixels of r.
  ///@{
  void Subtract(const RECT& r);
  void Subtract(const Region& r);
  ///@}
  /// Moves the region by (dx, dy).
  void Offset(int dx, int dy);

  /// Whether both hold the same pixels.
  friend bool operator==(const Region& a, const Region& b);

  /// Calls visit(const RECT&) for each rectangle Rects() lists, in the same
  /// order, without making the list.
  template <class Visit>
  void ForEachRect(Visit&& visit) const {
    auto call = [&visit](const RECT& r) { visit(r); };
    VisitRects([](void* c, const RECT& r) { (*static_cast<decltype(call)*>(c))(r); }, &call);
  }

 private:
  // The storage is the graphics half's own (pixman/ or portable/), which
  // defines Impl, every member that touches it, and RegionAccess.
  struct Impl;
  friend struct RegionAccess;
  void VisitRects(void (*visit)(void* context, const RECT& r), void* context) const;

  std::unique_ptr<Impl> FImpl;
};

}  // namespace gfx

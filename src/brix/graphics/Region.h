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

#ifndef _WIN32
  /// The underlying pixman_region32_t, for code that composites with it.
  void* Native() const;
#endif

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace gfx

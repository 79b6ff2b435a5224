// A set of pixels made of rectangles (update regions, clip regions).
#pragma once

#include <memory>
#include <vector>

#include <brix/base/WinTypes.h>

namespace gfx {

class Region {
 public:
  Region();
  explicit Region(const RECT& r);
  Region(const Region& other);
  Region& operator=(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(Region&& other) noexcept;
  ~Region();

  bool IsEmpty() const;
  RECT Bounds() const;  // {0,0,0,0} when empty
  bool Contains(int x, int y) const;
  std::vector<RECT> Rects() const;

  void Clear();
  void Union(const RECT& r);
  void Union(const Region& r);
  void Intersect(const RECT& r);
  void Intersect(const Region& r);
  void Subtract(const RECT& r);
  void Subtract(const Region& r);
  void Offset(int dx, int dy);

  friend bool operator==(const Region& a, const Region& b);

  // The underlying pixman_region32_t, for code that composites with it.
  void* Native() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace gfx

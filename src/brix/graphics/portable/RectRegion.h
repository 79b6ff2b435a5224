// A set of pixels kept as y-x banded rectangles, in plain C++: the portable
// half's region (the one Windows uses, where no region library is at hand).
// Bands run top to bottom,
// never overlap, and two touching bands never have the same spans; spans in
// a band run left to right and neither overlap nor touch. The form is
// therefore unique for each pixel set, and equal sets compare equal member
// by member.
#pragma once

#include <vector>

#include <brix/base/WinTypes.h>

namespace gfx {

class RectRegion {
 public:
  struct Span {
    int left, right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  struct Band {
    int top, bottom;
    std::vector<Span> spans;
    friend bool operator==(const Band&, const Band&) = default;
  };

  RectRegion() = default;
  explicit RectRegion(const RECT& r);

  bool IsEmpty() const { return FBands.empty(); }
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  std::vector<RECT> Rects() const;
  // Calls visit(RECT) for each rectangle, band by band, left to right.
  template <class Visit>
  void ForEachRect(Visit&& visit) const {
    for (const Band& b : FBands)
      for (const Span& s : b.spans) visit(RECT{s.left, b.top, s.right, b.bottom});
  }
  const std::vector<Band>& Bands() const { return FBands; }

  void Clear() { FBands.clear(); }
  void Union(const RectRegion& r);
  void Intersect(const RectRegion& r);
  void Subtract(const RectRegion& r);
  // Moves by (dx, dy); whatever would leave the range of int is cut off.
  void Offset(int dx, int dy);

  friend bool operator==(const RectRegion&, const RectRegion&) = default;

 private:
  enum class Op { Union, Intersect, Subtract };
  void Combine(const RectRegion& other, Op op);

  std::vector<Band> FBands;
};

}  // namespace gfx

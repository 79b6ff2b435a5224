/*
 * Keeps a pixel set as sorted bands of sorted spans and combines two sets by sweeping their edges.
 * Combine walks the band edges from top to bottom, CombineSpans does the same from left to right
 * within one strip, and Append restores the unique form as strips arrive. Equality and the binary
 * searches in Contains depend on that form, so each change to the bands must keep it.
 */
#include <brix/graphics/portable/RectRegion.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace gfx {

namespace {

using Span = RectRegion::Span;
using Band = RectRegion::Band;

// The numbers follow the order of RectRegion::Op, which Combine passes as an int: 0 is Union, 1
// Intersect and the rest Subtract. Reordering the enum would change the result here.
bool Keep(bool inA, bool inB, int op) {
  switch (op) {
    case 0:
      return inA || inB;
    case 1:
      return inA && inB;
    default:
      return inA && !inB;
  }
}

// The spans of `a` combined with those of `b`, both sorted and apart.
std::vector<Span> CombineSpans(const std::vector<Span>* a, const std::vector<Span>* b, int op) {
  // A null list stands for a region with no band in this strip and is treated as having no spans.
  static const std::vector<Span> none;
  const std::vector<Span>& sa = a ? *a : none;
  const std::vector<Span>& sb = b ? *b : none;
  std::vector<Span> out;
  std::size_t i = 0, j = 0;
  // Walks the edges of both lists left to right; between two edges the
  // membership in each list is constant.
  std::int64_t x = INT64_MIN;
  // For a = [0,10) and b = [5,15) the edges are 0, 5, 10 and 15. Subtract keeps only [0,5); Union
  // keeps all three pieces and joins them into [0,15).
  while (i < sa.size() || j < sb.size()) {
    const bool inA = i < sa.size() && sa[i].left <= x;
    const bool inB = j < sb.size() && sb[j].left <= x;
    // The next edge after x.
    std::int64_t next = INT64_MAX;
    if (i < sa.size()) next = std::min<std::int64_t>(next, inA ? sa[i].right : sa[i].left);
    if (j < sb.size()) next = std::min<std::int64_t>(next, inB ? sb[j].right : sb[j].left);
    // The first pass only finds the leftmost edge, as x is not yet a real coordinate. Later x and
    // next are both span edges, so the casts to int lose nothing.
    if (x != INT64_MIN && x < next && Keep(inA, inB, op)) {
      // Pieces that meet at x are joined, since the spans of a band may not touch.
      if (!out.empty() && out.back().right == x)
        out.back().right = int(next);
      else
        out.push_back({int(x), int(next)});
    }
    x = next;
    // Spans are half-open, so one that ends at x is finished. One step is enough, because the next
    // span starts beyond x.
    if (i < sa.size() && sa[i].right <= x) ++i;
    if (j < sb.size() && sb[j].right <= x) ++j;
  }
  return out;
}

// Appends a band, merged into the previous one when that touches it and has
// the same spans; empty bands are dropped.
void Append(std::vector<Band>& bands, int top, int bottom, std::vector<Span>&& spans) {
  if (spans.empty() || top >= bottom) return;
  // Without this merge the same pixels could be stored as different bands, and equality would
  // fail.
  if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
    bands.back().bottom = bottom;
    return;
  }
  bands.push_back({top, bottom, std::move(spans)});
}

}  // namespace

RectRegion::RectRegion(const RECT& r) {
  if (!r.IsEmpty()) FBands.push_back({r.top, r.bottom, {{r.left, r.right}}});
}

RECT RectRegion::Bounds() const {
  if (FBands.empty()) return {};
  RECT b{INT_MAX, FBands.front().top, INT_MIN, FBands.back().bottom};
  for (const Band& band : FBands) {
    // Bands are sorted by y but may differ in width, so left and right need a look at each one. A
    // band is never without spans, so front and back exist.
    b.left = std::min(b.left, band.spans.front().left);
    b.right = std::max(b.right, band.spans.back().right);
  }
  return b;
}

bool RectRegion::Contains(int x, int y) const {
  // Finds the first band whose bottom lies below y. A y equal to a bottom belongs to the next
  // band, if that one starts there.
  auto band = std::upper_bound(FBands.begin(), FBands.end(), y,
                               [](int v, const Band& b) { return v < b.bottom; });
  if (band == FBands.end() || y < band->top) return false;
  auto span = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                               [](int v, const Span& s) { return v < s.right; });
  return span != band->spans.end() && x >= span->left;
}

std::vector<RECT> RectRegion::Rects() const {
  std::vector<RECT> out;
  ForEachRect([&](const RECT& r) { out.push_back(r); });
  return out;
}

void RectRegion::Union(const RectRegion& r) { Combine(r, Op::Union); }
void RectRegion::Intersect(const RectRegion& r) { Combine(r, Op::Intersect); }
void RectRegion::Subtract(const RectRegion& r) { Combine(r, Op::Subtract); }

void RectRegion::Combine(const RectRegion& other, Op op) {
  const std::vector<Band>& a = FBands;
  const std::vector<Band>& b = other.FBands;
  std::vector<Band> out;
  std::size_t i = 0, j = 0;
  // Walks the band edges of both regions top to bottom; between two edges
  // each region has one band or none.
  std::int64_t y = INT64_MIN;
  while (i < a.size() || j < b.size()) {
    const bool inA = i < a.size() && a[i].top <= y;
    const bool inB = j < b.size() && b[j].top <= y;
    std::int64_t next = INT64_MAX;
    if (i < a.size()) next = std::min<std::int64_t>(next, inA ? a[i].bottom : a[i].top);
    if (j < b.size()) next = std::min<std::int64_t>(next, inB ? b[j].bottom : b[j].top);
    // A gap covered by neither region adds nothing. Where only one has a band, Intersect yields no
    // spans and Append drops the strip.
    if (y != INT64_MIN && y < next && (inA || inB))
      Append(out, int(y), int(next),
             CombineSpans(inA ? &a[i].spans : nullptr, inB ? &b[j].spans : nullptr, int(op)));
    y = next;
    if (i < a.size() && a[i].bottom <= y) ++i;
    if (j < b.size() && b[j].bottom <= y) ++j;
  }
  // Replaced only at the end, as a and b are still read until then; this also lets a region be
  // combined with itself.
  FBands = std::move(out);
}

void RectRegion::Offset(int dx, int dy) {
  auto move = [](int v, int d) {
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped.
    return int(std::clamp<std::int64_t>(std::int64_t(v) + d, INT_MIN, INT_MAX));
  };
  std::vector<Band> out;
  out.reserve(FBands.size());
  for (Band& band : FBands) {
    std::vector<Span> spans;
    spans.reserve(band.spans.size());
    for (const Span& s : band.spans) {
      const Span moved{move(s.left, dx), move(s.right, dx)};
      if (moved.left < moved.right) spans.push_back(moved);
    }
    // Clamping can flatten a band to no height or make neighbours alike; Append drops the first
    // and merges the second.
    Append(out, move(band.top, dy), move(band.bottom, dy), std::move(spans));
  }
  FBands = std::move(out);
}

}  // namespace gfx

// gfx::Region in the pixman half: a pixman_region32_t.
#include <brix/graphics/Region.h>

#include <pixman.h>

#include <utility>

#include <brix/graphics/pixman/Pixman.h>

namespace gfx {

// Ties pixman's init and fini to the object's lifetime. The struct may point to a separately
// allocated box list, so copies go through pixman_region32_copy and not member by member.
struct Region::Impl {
  pixman_region32_t r;
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
};

Region::Region() : FImpl(std::make_unique<Impl>()) {}

Region::Region(const RECT& r) : Region() { Union(r); }

Region::Region(const Region& other) : Region() { pixman_region32_copy(&FImpl->r, &other.FImpl->r); }

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&FImpl->r, &other.FImpl->r);
  return *this;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&FImpl->r); }

RECT Region::Bounds() const {
  // An emptied region can still carry old extents, so it is answered with a zero rectangle.
  if (IsEmpty()) return {};
  const pixman_box32_t* b = pixman_region32_extents(&FImpl->r);
  return {b->x1, b->y1, b->x2, b->y2};
}

// Right and bottom edges are exclusive: a region made from {0, 0, 10, 10} contains (9, 9) but not
// (10, 10).
bool Region::Contains(int x, int y) const {
  return pixman_region32_contains_point(&FImpl->r, x, y, nullptr);
}

// The rectangles never overlap and come in bands from top to bottom: {0, 0, 10, 10} united with
// {5, 5, 15, 15} gives {0, 0, 10, 5}, {0, 5, 15, 10} and {5, 10, 15, 15}.
std::vector<RECT> Region::Rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&FImpl->r, &n);
  std::vector<RECT> out;
  out.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

void Region::Clear() { pixman_region32_clear(&FImpl->r); }

void Region::Union(const RECT& r) {
  // Sizes are passed as unsigned, where a negative width would become a huge one.
  if (r.IsEmpty()) return;
  pixman_region32_union_rect(&FImpl->r, &FImpl->r, r.left, r.top, unsigned(r.Width()),
                             unsigned(r.Height()));
}

void Region::Union(const Region& r) { pixman_region32_union(&FImpl->r, &FImpl->r, &r.FImpl->r); }

void Region::Intersect(const RECT& r) {
  // Unlike in Union, an empty rectangle cannot be ignored here: intersecting with nothing leaves
  // nothing.
  if (r.IsEmpty()) {
    Clear();
    return;
  }
  pixman_region32_intersect_rect(&FImpl->r, &FImpl->r, r.left, r.top, unsigned(r.Width()),
                                 unsigned(r.Height()));
}

void Region::Intersect(const Region& r) {
  pixman_region32_intersect(&FImpl->r, &FImpl->r, &r.FImpl->r);
}

void Region::Subtract(const RECT& r) {
  if (r.IsEmpty()) return;
  // pixman has no subtraction that takes a bare rectangle, so it is wrapped in a temporary region.
  Region other(r);
  Subtract(other);
}

void Region::Subtract(const Region& r) {
  pixman_region32_subtract(&FImpl->r, &FImpl->r, &r.FImpl->r);
}

void Region::Offset(int dx, int dy) { pixman_region32_translate(&FImpl->r, dx, dy); }

// pixman also compares the extents an emptied region keeps: two empty
// regions hold the same (no) pixels whatever those say.
bool operator==(const Region& a, const Region& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  return pixman_region32_equal(&a.FImpl->r, &b.FImpl->r);
}

// The boxes are read straight from the region's storage, so visit must not change the region; the
// rectangle it gets lives only for that call.
void Region::VisitRects(void (*visit)(void*, const RECT&), void* context) const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&FImpl->r, &n);
  for (int i = 0; i < n; ++i) visit(context, {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
}

// A moved-from region is left empty.
Region::Region(Region&& other) noexcept : FImpl(std::move(other.FImpl)) {
  // The other methods dereference FImpl unchecked, so the source needs a fresh Impl.
  other.FImpl = std::make_unique<Impl>();
}

Region& Region::operator=(Region&& other) noexcept {
  // Swapping keeps both pointers non-null; the source ends up with this region's former pixels.
  std::swap(FImpl, other.FImpl);
  return *this;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Region::~Region() = default;

struct RegionAccess {
  static pixman_region32_t* Of(const Region& r) { return &r.FImpl->r; }
};

pixman_region32_t* PixmanRegion(const Region& region) { return RegionAccess::Of(region); }

}  // namespace gfx

/*
 * Stores a set of pixels behind the FImpl pointer and forwards the set operations to one of two
 * engines, chosen at compile time: RectRegion on Windows, a pixman region elsewhere. The methods
 * use FImpl without testing it for null, so each constructor has to leave a valid Impl behind. The
 * set operations change the region in place, and their argument is only read. The pixman half
 * handles empty rectangles itself before they reach the library. Moving and destruction are shared
 * by both halves at the end.
 */
#include <brix/graphics/Region.h>

#ifdef _WIN32

// Windows has no pixman: the region is our own banded rectangle list.
#include <brix/graphics/RectRegion.h>

namespace gfx {

struct Region::Impl {
  RectRegion r;
};

Region::Region() : FImpl(std::make_unique<Impl>()) {}

Region::Region(const RECT& r) : FImpl(std::make_unique<Impl>(Impl{RectRegion(r)})) {}

// Copies the Impl itself, not the pointer, so later changes to one region don't show in the other.
Region::Region(const Region& other) : FImpl(std::make_unique<Impl>(*other.FImpl)) {}

Region& Region::operator=(const Region& other) {
  if (this != &other) FImpl->r = other.FImpl->r;
  return *this;
}

bool Region::IsEmpty() const { return FImpl->r.IsEmpty(); }
RECT Region::Bounds() const { return FImpl->r.Bounds(); }
bool Region::Contains(int x, int y) const { return FImpl->r.Contains(x, y); }
std::vector<RECT> Region::Rects() const { return FImpl->r.Rects(); }
void Region::Clear() { FImpl->r.Clear(); }
// The rectangle is wrapped in a RectRegion first, so both overloads run the same set operation;
// Intersect and Subtract do likewise.
void Region::Union(const RECT& r) { FImpl->r.Union(RectRegion(r)); }
void Region::Union(const Region& r) { FImpl->r.Union(r.FImpl->r); }
void Region::Intersect(const RECT& r) { FImpl->r.Intersect(RectRegion(r)); }
void Region::Intersect(const Region& r) { FImpl->r.Intersect(r.FImpl->r); }
void Region::Subtract(const RECT& r) { FImpl->r.Subtract(RectRegion(r)); }
void Region::Subtract(const Region& r) { FImpl->r.Subtract(r.FImpl->r); }
void Region::Offset(int dx, int dy) { FImpl->r.Offset(dx, dy); }
bool operator==(const Region& a, const Region& b) { return a.FImpl->r == b.FImpl->r; }

}  // namespace gfx

#else

#include <pixman.h>

namespace gfx {

struct Region::Impl {
  pixman_region32_t r;
  // pixman needs the region initialised before any other call, and fini releases the box list it
  // may have allocated.
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
};

Region::Region() : FImpl(std::make_unique<Impl>()) {}

// Delegating to the default constructor gives Union an initialised, empty region to add to; an
// empty r leaves it empty.
Region::Region(const RECT& r) : Region() { Union(r); }

Region::Region(const Region& other) : Region() { pixman_region32_copy(&FImpl->r, &other.FImpl->r); }

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(&FImpl->r, &other.FImpl->r);
  return *this;
}

bool Region::IsEmpty() const { return !pixman_region32_not_empty(&FImpl->r); }

RECT Region::Bounds() const {
  // An emptied pixman region can keep old extents, so they are not read in that case.
  if (IsEmpty()) return {};
  const pixman_box32_t* b = pixman_region32_extents(&FImpl->r);
  return {b->x1, b->y1, b->x2, b->y2};
}

bool Region::Contains(int x, int y) const {
  return pixman_region32_contains_point(&FImpl->r, x, y, nullptr);
}

std::vector<RECT> Region::Rects() const {
  int n = 0;
  // The boxes belong to the region and last only until it changes, hence the copy into a vector.
  const pixman_box32_t* boxes = pixman_region32_rectangles(&FImpl->r, &n);
  std::vector<RECT> out;
  out.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return out;
}

void Region::Clear() { pixman_region32_clear(&FImpl->r); }

void Region::Union(const RECT& r) {
  // Besides saving work, this keeps a negative width or height from turning into a huge unsigned
  // one in the call below.
  if (r.IsEmpty()) return;
  pixman_region32_union_rect(&FImpl->r, &FImpl->r, r.left, r.top, unsigned(r.Width()),
                             unsigned(r.Height()));
}

void Region::Union(const Region& r) { pixman_region32_union(&FImpl->r, &FImpl->r, &r.FImpl->r); }

void Region::Intersect(const RECT& r) {
  // Nothing is common with an empty rectangle, so the result is the empty region; returning early
  // as Union does would wrongly keep the pixels.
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

// The rectangle becomes a temporary region, so the pixman subtraction of two regions serves both
// overloads.
void Region::Subtract(const RECT& r) {
  if (r.IsEmpty()) return;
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

void* Region::Native() const { return &FImpl->r; }

}  // namespace gfx

#endif  // _WIN32

// Whichever the storage, a moved-from region is left empty.
namespace gfx {

// The source gets a fresh Impl, since its methods would otherwise dereference a null pointer.
Region::Region(Region&& other) noexcept : FImpl(std::move(other.FImpl)) {
  other.FImpl = std::make_unique<Impl>();
}

Region& Region::operator=(Region&& other) noexcept {
  std::swap(FImpl, other.FImpl);
  return *this;
}

// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it.
Region::~Region() = default;

}  // namespace gfx

// gfx::Region in the portable half: our own banded rectangle list.
#include <brix/graphics/Region.h>

#include <utility>

#include <brix/graphics/portable/RectRegion.h>

namespace gfx {

// Holds the rectangle list behind a pointer, so Region's public header needs no RectRegion.
struct Region::Impl {
  RectRegion r;
};

Region::Region() : FImpl(std::make_unique<Impl>()) {}

Region::Region(const RECT& r) : FImpl(std::make_unique<Impl>(Impl{RectRegion(r)})) {}

Region::Region(const Region& other) : FImpl(std::make_unique<Impl>(*other.FImpl)) {}

Region& Region::operator=(const Region& other) {
  // Assigns into the existing Impl instead of making a new one; the list's old storage may be
  // reused.
  if (this != &other) FImpl->r = other.FImpl->r;
  return *this;
}

// A moved-from region is left empty.
Region::Region(Region&& other) noexcept : FImpl(std::move(other.FImpl)) {
  // The other methods use FImpl without a null check, so the source must get a fresh Impl of its
  // own.
  other.FImpl = std::make_unique<Impl>();
}

Region& Region::operator=(Region&& other) noexcept {
  // Swapping leaves both regions with an Impl; the source now holds what this one held before.
  std::swap(FImpl, other.FImpl);
  return *this;
}

Region::~Region() = default;

bool Region::IsEmpty() const { return FImpl->r.IsEmpty(); }
RECT Region::Bounds() const { return FImpl->r.Bounds(); }
bool Region::Contains(int x, int y) const { return FImpl->r.Contains(x, y); }
std::vector<RECT> Region::Rects() const { return FImpl->r.Rects(); }
void Region::Clear() { FImpl->r.Clear(); }
// In the RECT forms an empty rectangle becomes an empty region: Union and Subtract then change
// nothing, while Intersect clears the region.
void Region::Union(const RECT& r) { FImpl->r.Union(RectRegion(r)); }
void Region::Union(const Region& r) { FImpl->r.Union(r.FImpl->r); }
void Region::Intersect(const RECT& r) { FImpl->r.Intersect(RectRegion(r)); }
void Region::Intersect(const Region& r) { FImpl->r.Intersect(r.FImpl->r); }
void Region::Subtract(const RECT& r) { FImpl->r.Subtract(RectRegion(r)); }
void Region::Subtract(const Region& r) { FImpl->r.Subtract(r.FImpl->r); }
void Region::Offset(int dx, int dy) { FImpl->r.Offset(dx, dy); }
bool operator==(const Region& a, const Region& b) { return a.FImpl->r == b.FImpl->r; }

// A plain function pointer with a context lets callers pass state without this class exposing a
// template.
void Region::VisitRects(void (*visit)(void*, const RECT&), void* context) const {
  FImpl->r.ForEachRect([&](const RECT& r) { visit(context, r); });
}

}  // namespace gfx

// The portable half's rectangle-list region (the one Windows uses) against
// this half's gfx::Region, which is pixman's: both must hold the same pixels
// after any sequence of operations, and both keep their rectangles in the
// same unique banded form. (RectRegion's source is built into this test
// program: tests/CMakeLists.txt.)
#include <gtest/gtest.h>

#include <random>
#include <string>

#include <brix/graphics/Region.h>
#include <brix/graphics/portable/RectRegion.h>

using gfx::RectRegion;
using gfx::Region;

namespace {

std::string Describe(const std::vector<RECT>& rects) {
  std::string out;
  for (const RECT& r : rects)
    out += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
  return out;
}

// Same rectangles, same bounds, and pixel by pixel the same set, with the
// rectangles never overlapping.
void ExpectSame(const RectRegion& ours, const Region& reference) {
  ASSERT_EQ(Describe(ours.Rects()), Describe(reference.Rects()));
  ASSERT_EQ(ours.IsEmpty(), reference.IsEmpty());
  const RECT b = reference.Bounds();
  const RECT o = ours.Bounds();
  ASSERT_TRUE(o.left == b.left && o.top == b.top && o.right == b.right && o.bottom == b.bottom)
      << Describe({o}) << " vs " << Describe({b});
  long area = 0;
  for (const RECT& r : ours.Rects()) area += long(r.Width()) * r.Height();
  long pixels = 0;
  for (int y = b.top - 1; y <= b.bottom; ++y)
    for (int x = b.left - 1; x <= b.right; ++x) {
      ASSERT_EQ(ours.Contains(x, y), reference.Contains(x, y)) << x << "," << y;
      pixels += ours.Contains(x, y);
    }
  EXPECT_EQ(area, pixels) << "rectangles overlap";
}

RECT RandomRect(std::mt19937& random) {
  std::uniform_int_distribution<int> coord(-4, 36);
  // Now and then an empty or inverted one.
  return {coord(random), coord(random), coord(random), coord(random)};
}

}  // namespace

TEST(RectRegion, RandomOperationSequencesMatchPixmanRegions) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    RectRegion ours;
    Region reference;
    for (int step = 0; step < 14; ++step) {
      // The other operand: one rectangle, or a region of a few.
      RectRegion otherOurs;
      Region otherReference;
      const int parts = std::uniform_int_distribution<int>(1, 4)(random);
      for (int i = 0; i < parts; ++i) {
        const RECT r = RandomRect(random);
        otherOurs.Union(RectRegion(r));
        otherReference.Union(r);
      }
      switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0:
        case 1:
          ours.Union(otherOurs);
          reference.Union(otherReference);
          break;
        case 2:
          ours.Intersect(otherOurs);
          reference.Intersect(otherReference);
          break;
        case 3:
        case 4:
          ours.Subtract(otherOurs);
          reference.Subtract(otherReference);
          break;
        case 5: {
          std::uniform_int_distribution<int> d(-5, 5);
          const int dx = d(random), dy = d(random);
          ours.Offset(dx, dy);
          reference.Offset(dx, dy);
          break;
        }
        default: {
          // An operand that is the region itself.
          const int which = std::uniform_int_distribution<int>(0, 2)(random);
          if (which == 0) ours.Union(ours), reference.Union(reference);
          if (which == 1) ours.Intersect(ours), reference.Intersect(reference);
          if (which == 2) ours.Subtract(ours), reference.Subtract(reference);
        }
      }
      ASSERT_NO_FATAL_FAILURE(ExpectSame(ours, reference)) << "step " << step;
      // pixman tells empty regions apart by where they became empty; ours
      // holds them all equal, as pixel sets.
      if (!ours.IsEmpty() || !otherOurs.IsEmpty()) {
        ASSERT_EQ(ours == otherOurs, reference == otherReference);
      }
    }
  }
}

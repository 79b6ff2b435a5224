// The rectangle-list region (the one Windows uses) against gfx::Region,
// which on Linux is pixman's: both must hold the same pixels after any
// sequence of operations, and both keep their rectangles in the same unique
// banded form.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include <brix/graphics/RectRegion.h>
#include <brix/graphics/Region.h>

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

TEST(RectRegion, EdgeCases) {
  // Empty and inverted rectangles add nothing and cut everything.
  RectRegion r(RECT{0, 0, 4, 4});
  r.Union(RectRegion(RECT{5, 5, 5, 9}));
  r.Union(RectRegion(RECT{9, 0, 7, 3}));
  r.Subtract(RectRegion(RECT{2, 2, 1, 1}));
  EXPECT_EQ(r, RectRegion(RECT{0, 0, 4, 4}));
  RectRegion cut = r;
  cut.Intersect(RectRegion(RECT{1, 1, 1, 1}));
  EXPECT_TRUE(cut.IsEmpty());
  EXPECT_EQ(cut.Bounds().right, 0);

  // Right and bottom edges are outside.
  EXPECT_TRUE(r.Contains(0, 0));
  EXPECT_TRUE(r.Contains(3, 3));
  EXPECT_FALSE(r.Contains(4, 0));
  EXPECT_FALSE(r.Contains(0, 4));
  EXPECT_FALSE(r.Contains(-1, 0));

  // Touching rectangles merge, side by side and one above the other, so the
  // same pixels compare equal however they were put together.
  RectRegion sides(RECT{0, 0, 2, 4});
  sides.Union(RectRegion(RECT{2, 0, 4, 4}));
  RectRegion stacked(RECT{0, 0, 4, 1});
  stacked.Union(RectRegion(RECT{0, 1, 4, 4}));
  EXPECT_EQ(sides.Rects().size(), 1u);
  EXPECT_EQ(sides, r);
  EXPECT_EQ(stacked, r);

  // A hole leaves the bands around it; filling it gives back one rectangle.
  RectRegion holed = r;
  holed.Subtract(RectRegion(RECT{1, 1, 3, 3}));
  EXPECT_EQ(holed.Rects().size(), 4u);
  EXPECT_FALSE(holed.Contains(2, 2));
  EXPECT_EQ(holed.Bounds().right, 4);
  holed.Union(RectRegion(RECT{1, 1, 3, 3}));
  EXPECT_EQ(holed, r);

  // Moving to the ends of int cuts off what would leave its range.
  RectRegion far(RECT{-10, -10, 10, 10});
  far.Offset(INT_MAX - 5, INT_MIN + 5);
  EXPECT_EQ(far.Rects().size(), 1u);
  const RECT b = far.Bounds();
  EXPECT_EQ(b.left, INT_MAX - 15);
  EXPECT_EQ(b.right, INT_MAX);
  EXPECT_EQ(b.top, INT_MIN);
  EXPECT_EQ(b.bottom, INT_MIN + 15);
  far.Offset(INT_MAX, 0);
  EXPECT_TRUE(far.IsEmpty());
}

// Equal means the same pixels: every empty region equals every other,
// whatever was cut away to make it empty.
TEST(Region, EmptyRegionsAreEqualHoweverTheyWereMade) {
  std::vector<Region> empties(4);
  empties[1] = Region(RECT{5, 5, 5, 9});
  empties[2] = Region(RECT{0, 0, 4, 4});
  empties[2].Intersect(RECT{8, 8, 9, 9});
  empties[3] = Region(RECT{10, 20, 30, 40});
  empties[3].Subtract(RECT{0, 0, 50, 50});
  for (std::size_t i = 0; i < empties.size(); ++i) {
    ASSERT_TRUE(empties[i].IsEmpty()) << i;
    for (std::size_t j = 0; j < empties.size(); ++j)
      EXPECT_TRUE(empties[i] == empties[j]) << i << " and " << j;
  }
  EXPECT_FALSE(empties[0] == Region(RECT{0, 0, 1, 1}));
}

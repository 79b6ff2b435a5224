// The portable half's rectangle-list region at its edges.
#include <gtest/gtest.h>

#include <climits>

#include <brix/graphics/portable/RectRegion.h>

using gfx::RectRegion;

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

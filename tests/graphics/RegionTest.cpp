/*
 * Checks gfx::Region through its public calls: equality of empty regions, and agreement between
 * ForEachRect and Rects.
 */
#include <gtest/gtest.h>

#include <vector>

#include <brix/graphics/Region.h>

using gfx::Region;

// Equal means the same pixels: every empty region equals every other,
// whatever was cut away to make it empty.
TEST(Region, EmptyRegionsAreEqualHoweverTheyWereMade) {
  // One is empty from the start, one is built from a rectangle of zero width, one is cut with a
  // disjoint rectangle and one is covered completely by what is subtracted.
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
  // Guards against an equality that holds for everything.
  EXPECT_FALSE(empties[0] == Region(RECT{0, 0, 1, 1}));
}

TEST(Region, ForEachRectVisitsWhatRectsLists) {
  // A square with a hole plus a separate box gives several bands: split where the edges change, at
  // y = 3, 4 and 6, they hold 2, 3, 2 and 1 rectangles. The comparison by index therefore checks
  // order as well as content.
  Region r(RECT{0, 0, 10, 10});
  r.Subtract(RECT{3, 3, 6, 6});
  r.Union(RECT{20, 0, 25, 4});
  std::vector<RECT> visited;
  r.ForEachRect([&](const RECT& box) { visited.push_back(box); });
  const std::vector<RECT> listed = r.Rects();
  ASSERT_EQ(visited.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(visited[i].left, listed[i].left) << i;
    EXPECT_EQ(visited[i].top, listed[i].top) << i;
    EXPECT_EQ(visited[i].right, listed[i].right) << i;
    EXPECT_EQ(visited[i].bottom, listed[i].bottom) << i;
  }
  int calls = 0;
  Region().ForEachRect([&](const RECT&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

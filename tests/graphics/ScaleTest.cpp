#include <gtest/gtest.h>

#include <vector>

#include <brix/graphics/Scale.h>

using namespace gfx;

namespace {

struct ScaleRow {
  int scale;
  std::vector<int> device;  // ToDevice of logical -3 .. 6
};

// The rounding rule at the scales a screen has: the nearest device edge,
// halves up, negative coordinates alike.
const ScaleRow kRows[] = {
    {120, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6}},
    {150, {-4, -2, -1, 0, 1, 3, 4, 5, 6, 8}},  // 1.25x: -2.5 -> -2, 2.5 -> 3
    {180, {-4, -3, -1, 0, 2, 3, 5, 6, 8, 9}},  // 1.5x: -1.5 -> -1, 1.5 -> 2
    {240, {-6, -4, -2, 0, 2, 4, 6, 8, 10, 12}},
    {360, {-9, -6, -3, 0, 3, 6, 9, 12, 15, 18}},
};

}  // namespace

TEST(Scale, LogicalEdgesLandOnTheNearestDeviceEdgeHalvesUp) {
  for (const ScaleRow& row : kRows)
    for (int logical = -3; logical <= 6; ++logical)
      EXPECT_EQ(ToDevice(logical, row.scale), row.device[std::size_t(logical + 3)])
          << "scale " << row.scale << ", logical " << logical;
  static_assert(ToDevice(440, 180) == 660 && DeviceSize(SIZE{440, 25}, 150) == SIZE{550, 31});
}

// Every device pixel goes back to the logical pixel drawn over it, and
// rectangles that share an edge share it in device pixels too.
TEST(Scale, DevicePixelsMapBackToTheLogicalPixelCoveringThem) {
  for (const ScaleRow& row : kRows) {
    const int s = row.scale;
    for (int logical = -40; logical < 40; ++logical)
      for (int d = ToDevice(logical, s); d < ToDevice(logical + 1, s); ++d)
        ASSERT_EQ(ToLogical(d, s), logical) << "scale " << s << ", device " << d;
    const RECT left{-7, 3, 13, 9}, right{13, 3, 30, 9};
    EXPECT_EQ(ToDevice(left, s).right, ToDevice(right, s).left) << s;
    EXPECT_EQ(ToDevice(left, s).right - ToDevice(left, s).left +
                  (ToDevice(right, s).right - ToDevice(right, s).left),
              ToDevice(RECT{-7, 3, 30, 9}, s).Width())
        << s;
    EXPECT_EQ(ToLogical(ToDevice(left, s), s), left) << s;
    EXPECT_EQ(LogicalSize(DeviceSize(SIZE{441, 27}, s), s), (SIZE{441, 27})) << s;
  }
  // A device rectangle that cuts a logical pixel takes all of it.
  EXPECT_EQ(ToLogical(RECT{1, 1, 2, 4}, 240), (RECT{0, 0, 1, 2}));
  EXPECT_EQ(ToLogical(RECT{}, 240), RECT{});
}

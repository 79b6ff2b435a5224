// The pure layout of a paint and the grip's decisions.
#include <gtest/gtest.h>

#include <climits>

#include <brix/components/BrixStatusLayout.h>
#include <brix/graphics/WinGdi.h>

using namespace Brixstatusbar;

namespace {

// The demo's bar: 432 x 22, four panels.
TBarSpec DemoBar() {
  TBarSpec bar;
  bar.Control = {432, 22};
  bar.Main = {1, 22};
  bar.Separator = {2, 20};
  bar.Grip = {20, 20};
  bar.IconY = 3;
  bar.SizeGrip = true;
  return bar;
}

// Fields are width, picture present, picture width and alignment. Panel 1 is the tight case: a 35
// pixel picture in a 40 pixel panel leaves no room for text.
const TPanelSpec DemoPanels[] = {
    {80, true, 16, taLeftJustify},
    {40, true, 35, taRightJustify},
    {150, false, 0, taRightJustify},
    {100, true, 16, taRightJustify},
};

}  // namespace

TEST(BrixStatusLayout, DemoBarPlacesEveryPart) {
  const TBarLayout layout = LayoutBar(DemoBar(), DemoPanels);

  // The source is the whole main image, one column wide here, and the destination is the whole
  // control, so that column is stretched across all 432 pixels.
  EXPECT_EQ(layout.BackgroundSource, (RECT{0, 0, 1, 22}));
  EXPECT_EQ(layout.BackgroundDest, (RECT{0, 0, 432, 22}));
  ASSERT_EQ(layout.Panels.size(), 4u);

  // Panels start at x = 2 and each begins where the previous one ends: 2, 2 + 80 = 82, 82 + 40 =
  // 122, 122 + 150 = 272. A picture sits at its panel's left edge, with IconY as its top.
  const auto& p = layout.Panels;
  EXPECT_TRUE(p[0].HasPicture);
  EXPECT_EQ(p[0].Picture, (POINT{2, 3}));
  EXPECT_EQ(p[1].Picture, (POINT{82, 3}));
  EXPECT_FALSE(p[2].HasPicture);
  EXPECT_EQ(p[3].Picture, (POINT{272, 3}));

  // Text starts one pixel after the picture, or at the panel's edge without one, and stops 4
  // pixels before the panel's end. Panel 0 gives 2 + 16 + 1 = 19 and 82 - 4 = 78; in panel 1 both
  // sides come to 118, an empty rectangle.
  EXPECT_EQ(p[0].TextRect, (RECT{19, 0, 78, 22}));
  EXPECT_EQ(p[1].TextRect, (RECT{118, 0, 118, 22}));
  EXPECT_EQ(p[2].TextRect, (RECT{122, 0, 268, 22}));
  EXPECT_EQ(p[3].TextRect, (RECT{289, 0, 368, 22}));
  // DT_SINGLELINE (0x20), DT_VCENTER (0x04) and DT_END_ELLIPSIS (0x8000); right alignment adds
  // DT_RIGHT (0x02).
  EXPECT_EQ(p[0].TextFormat, 0x8024u);
  EXPECT_EQ(p[1].TextFormat, 0x8026u);

  // A separator covers its panel's last two columns, 82 - 2 = 80, and rests on the bar's bottom
  // edge, 22 - 20 = 2. The last panel gets none.
  EXPECT_EQ(p[0].Separator, (POINT{80, 2}));
  EXPECT_EQ(p[1].Separator, (POINT{120, 2}));
  EXPECT_EQ(p[2].Separator, (POINT{270, 2}));
  EXPECT_TRUE(p[0].HasSeparator && p[1].HasSeparator && p[2].HasSeparator);
  EXPECT_FALSE(p[3].HasSeparator);

  EXPECT_TRUE(layout.HasGrip);
  // The grip is anchored to the bottom right corner: 432 - 20 and 22 - 20.
  EXPECT_EQ(layout.Grip, (POINT{412, 2}));
}

TEST(BrixStatusLayout, TextFormatPerAlignment) {
  EXPECT_EQ(PanelTextFormat(taLeftJustify), 0x8024u);
  EXPECT_EQ(PanelTextFormat(taRightJustify), 0x8026u);
  EXPECT_EQ(PanelTextFormat(taCenter), 0x8025u);
  // A value outside the enumeration falls back to left alignment.
  EXPECT_EQ(PanelTextFormat(static_cast<TAlignment>(7)), 0x8024u);
}

TEST(BrixStatusLayout, NoPanelsAndNoGrip) {
  TBarSpec bar = DemoBar();
  bar.SizeGrip = false;
  const TBarLayout layout = LayoutBar(bar, {});
  EXPECT_TRUE(layout.Panels.empty());
  EXPECT_FALSE(layout.HasGrip);
}

TEST(BrixStatusLayout, EmptyImagesAndGraphicWithoutPixels) {
  TBarSpec bar = DemoBar();
  bar.Main = bar.Separator = bar.Grip = {0, 0};
  // A graphic that reports width 16 shifts the text even when it draws nothing.
  const TPanelSpec panels[] = {{10, true, 16, taCenter}, {4, false, 0, taLeftJustify}};
  const TBarLayout layout = LayoutBar(bar, panels);
  EXPECT_EQ(layout.BackgroundSource, (RECT{0, 0, 0, 0}));
  // The rectangle is inverted, not clamped to empty: left is 2 + 16 + 1 = 19, right is 12 - 4 = 8.
  EXPECT_EQ(layout.Panels[0].TextRect, (RECT{19, 0, 8, 22}));
  // The x offset is a fixed 2 pixels, not the image's width: 12 - 2 = 10 even though the image is
  // empty. Only y depends on the image, 22 - 0 = 22.
  EXPECT_EQ(layout.Panels[0].Separator, (POINT{10, 22}));
  EXPECT_TRUE(layout.Panels[1].TextRect.IsEmpty());
  EXPECT_EQ(layout.Grip, (POINT{432, 22}));
}

TEST(BrixStatusLayout, ExtremeWidthsNeverOverflow) {
  // The first panel's right edge, 2 + INT_MAX, already exceeds an int, so the running position
  // needs a wider type.
  const TPanelSpec panels[] = {{INT_MAX, true, INT_MAX, taLeftJustify},
                               {INT_MIN, false, 0, taLeftJustify},
                               {10, false, 0, taLeftJustify}};
  const TBarLayout layout = LayoutBar(DemoBar(), panels);
  // Far-off coordinates are clamped, yet the running position stays exact:
  // 2 + INT_MAX + INT_MIN puts the third panel at 1.
  EXPECT_GT(layout.Panels[0].TextRect.left, 1 << 27);
  EXPECT_LT(layout.Panels[0].TextRect.right, INT_MAX / 2);
  EXPECT_EQ(layout.Panels[2].TextRect, (RECT{1, 0, 7, 22}));
  // The second panel ends at 1, so its separator lands at 1 - 2 = -1. Unlike in PanelBox, the
  // negative width counts in full here.
  EXPECT_EQ(layout.Panels[1].Separator, (POINT{-1, 2}));
}

TEST(BrixStatusGrip, HitTestBoundaries) {
  struct Case {
    POINT pt;
    SIZE control;
    SIZE grip;
    bool over;
  };
  // The comparison is strict on both axes: x > 432 - 20 = 412 and y > 22 - 20 = 2. A grip wider
  // than the control makes the limit negative, 432 - 500 = -68, so x = 0 is over it.
  const Case cases[] = {
      {{413, 3}, {432, 22}, {20, 20}, true},   {{431, 21}, {432, 22}, {20, 20}, true},
      {{412, 21}, {432, 22}, {20, 20}, false},  // first column of the image
      {{431, 2}, {432, 22}, {20, 20}, false},   // first row of the image
      {{500, 40}, {432, 22}, {20, 20}, true},   // no right or bottom bound
      {{431, 21}, {432, 22}, {0, 0}, false},    // empty grip image
      {{431, 21}, {432, 22}, {1, 20}, false},   // one pixel wide: empty hit area
      {{0, 21}, {432, 22}, {500, 20}, true},    // wider than the control
      {{0, 0}, {432, 22}, {500, 30}, true},    {{-1, 21}, {432, 22}, {432, 20}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOverGrip(c.pt, c.control, c.grip), c.over)
        << "(" << c.pt.x << ", " << c.pt.y << ") grip " << c.grip.cx << "x" << c.grip.cy;
  }
}

TEST(BrixStatusGrip, MoveAndPressDecisions) {
  struct MoveCase {
    bool sizeGrip, overGrip, hit;
    TGripMove expected;
  };
  // A change is reported only while the size grip is on and the hit differs from the stored state.
  // With it off, even a stale over state is left alone.
  const MoveCase moves[] = {
      {true, false, true, {true, true, crSizeNWSE}},
      {true, true, false, {true, false, crDefault}},
      {true, true, true, {false}},
      {true, false, false, {false}},
      {false, false, true, {false}},
      {false, true, false, {false}},
  };
  for (const MoveCase& m : moves) {
    const TGripMove got = DecideGripMove(m.sizeGrip, m.overGrip, m.hit);
    EXPECT_EQ(got.Change, m.expected.Change) << m.sizeGrip << m.overGrip << m.hit;
    // Without a change the other fields carry no meaning, so the rows written as {false} leave
    // them unchecked.
    if (got.Change) {
      EXPECT_EQ(got.OverGrip, m.expected.OverGrip);
      EXPECT_EQ(got.Cursor, m.expected.Cursor);
    }
  }

  // Sizing needs the first two flags set and the third clear; each call below flips one of them.
  EXPECT_TRUE(ShouldStartSizing(true, true, false));
  EXPECT_FALSE(ShouldStartSizing(true, true, true));
  EXPECT_FALSE(ShouldStartSizing(false, true, false));
  EXPECT_FALSE(ShouldStartSizing(true, false, false));
}

TEST(BrixStatusLayout, PanelRectanglesFollowTheWidthsFromTheFirstPanelsEdge) {
  const int widths[] = {80, 40, 150, 100};
  const RECT expected[] = {{2, 0, 82, 22}, {82, 0, 122, 22}, {122, 0, 272, 22}, {272, 0, 372, 22}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PanelBox(widths, i, 22), expected[i]) << i;
  const int odd[] = {-5, 30};  // a negative width is empty and moves the next panel left
  EXPECT_EQ(PanelBox(odd, 0, 22), (RECT{2, 0, 2, 22}));
  EXPECT_EQ(PanelBox(odd, 1, 22), (RECT{-3, 0, 27, 22}));
}

TEST(BrixStatusLayout, PanelAtGivesTheSeparatorToThePanelOnItsLeft) {
  const int widths[] = {80, 40, 150, 100};
  struct Case {
    int separatorWidth, x, panel;
  } cases[] = {
      {2, 1, -1},  {2, 2, 0},   {2, 81, 0},  {2, 82, 1},  {2, 121, 1},
      {2, 122, 2}, {2, 371, 3}, {2, 372, -1}, {2, -4, -1},
      // A separator wider than 2 reaches into the next panel and is still the left one's.
      {6, 82, 0},  {6, 85, 0},  {6, 86, 1},  {6, 125, 1}, {6, 126, 2}, {6, 376, -1},
  };
  // The boundary is the separator's end, not the panel's: panel 0 ends at 82, its separator starts
  // at 80, and at width 6 it runs through 85, so 86 is the first x of panel 1.
  for (const Case& c : cases)
    EXPECT_EQ(PanelIndexAt(widths, c.separatorWidth, c.x), c.panel)
        << "x " << c.x << ", separator " << c.separatorWidth;
  EXPECT_EQ(PanelIndexAt({}, 2, 10), -1);
}

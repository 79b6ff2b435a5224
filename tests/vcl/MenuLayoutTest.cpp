// The pure decisions of a drawn menu, with hand-computed coordinates.
#include <gtest/gtest.h>

#include <brix/vcl/MenuLayout.h>

namespace {

TEST(MenuLayout, RowsStackInsideTheFrameAsWideAsTheWidestNeeds) {
  // Frame 1 + padding 2; gutter 20, arrow column 16, gap 24 before shortcuts.
  const TMenuGeometry g = LayoutMenu({{false, 40, 0}, {true, 0, 0}, {false, 60, 30}}, 14);
  ASSERT_EQ(g.Rows.size(), 3u);
  EXPECT_EQ(g.Rows[0], (RECT{3, 3, 3 + 20 + 60 + 24 + 30 + 16, 3 + 20}));
  EXPECT_EQ(g.Rows[1], (RECT{3, 23, g.Rows[0].right, 30}));
  EXPECT_EQ(g.Rows[2].top, 30);
  EXPECT_EQ(g.Rows[2].bottom, 50);
  EXPECT_EQ(g.ShortCutX, 3 + 20 + 60 + 24);
  EXPECT_EQ(g.Size, (SIZE{150 + 6, 50 + 3}));
  EXPECT_EQ(MenuRowAt(g, {3, 3}), 0);
  EXPECT_EQ(MenuRowAt(g, {3, 23}), 1);
  EXPECT_EQ(MenuRowAt(g, {2, 10}), -1);   // the padding
  EXPECT_EQ(MenuRowAt(g, {10, 50}), -1);  // below the last row
}

TEST(MenuLayout, KeysMoveOverSelectableRowsAndWrap) {
  const std::vector<bool> rows{true, false, false, true, true};
  struct Case {
    int from;
    bool down;
    int to;
  } cases[] = {{-1, true, 0}, {-1, false, 4}, {0, true, 3}, {3, true, 4},
               {4, true, 0},  {0, false, 4}, {3, false, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(NextMenuRow(rows, c.from, c.down), c.to) << c.from << (c.down ? " down" : " up");
  EXPECT_EQ(NextMenuRow({false, false}, -1, true), -1);
  EXPECT_EQ(NextMenuRow({}, -1, true), -1);
}

TEST(MenuLayout, MnemonicsFollowASingleAmpersand) {
  EXPECT_EQ(MenuMnemonic("&Open"), U'o');
  EXPECT_EQ(MenuMnemonic("E&xit"), U'x');
  EXPECT_EQ(MenuMnemonic("Save && &Quit"), U'q');
  EXPECT_EQ(MenuMnemonic("Fish && Chips"), 0u);
  EXPECT_EQ(MenuMnemonic("Trailing&"), 0u);
  EXPECT_EQ(MenuMnemonic("&\xC3\x9C" "ber"), U'\u00FC');  // "&Über": any letter, lower case
  EXPECT_EQ(MenuMnemonic("&\xD0\x94"), U'\u0434');       // Cyrillic De
  const std::vector<AnsiString> captions{"&Open", "&Other", "E&xit"};
  EXPECT_EQ(MnemonicRow(captions, {true, true, true}, U'O'), 0);
  EXPECT_EQ(MnemonicRow(captions, {false, true, true}, U'o'), 1);  // the first that can be chosen
  EXPECT_EQ(MnemonicRow(captions, {true, true, true}, U'z'), -1);
}

TEST(MenuLayout, MenusFlipAndStayOnTheScreen) {
  const SIZE screen{800, 600}, size{100, 200};
  struct Case {
    POINT at;
    TPopupAlignment alignment;
    POINT topLeft;
  } cases[] = {
      {{10, 20}, paLeft, {10, 20}},
      {{750, 20}, paLeft, {650, 20}},    // no room on the right: to the left of the point
      {{10, 500}, paLeft, {10, 300}},    // no room below: above the point
      {{300, 20}, paRight, {200, 20}},
      {{50, 20}, paRight, {50, 20}},     // no room on the left: to the right
      {{300, 20}, paCenter, {250, 20}},
      {{20, 20}, paCenter, {0, 20}},     // moved onto the screen
      {{50, 150}, paLeft, {50, 150}},
      {{50, 150}, paLeft, {50, 150}},
  };
  for (const Case& c : cases) {
    const RECT r = PlacePopupMenu(c.at, size, c.alignment, screen);
    EXPECT_EQ((POINT{r.left, r.top}), c.topLeft) << c.at.x << "," << c.at.y;
    EXPECT_EQ(r.Width(), 100);
  }
  // A menu taller than the screen starts at its top.
  EXPECT_EQ(PlacePopupMenu({10, 100}, {100, 700}, paLeft, screen).top, 0);
}

TEST(MenuLayout, SubmenusOpenBesideTheirRow) {
  const SIZE screen{800, 600}, size{100, 80};
  const RECT row{110, 50, 200, 70};
  EXPECT_EQ(PlaceSubmenu(row, size, screen), (RECT{202, 47, 302, 127}));
  const RECT right{650, 50, 750, 70};  // no room on the right: to the left of the row
  EXPECT_EQ(PlaceSubmenu(right, size, screen), (RECT{548, 47, 648, 127}));
  const RECT low{110, 560, 200, 580};  // no room below: its bottom level with the row's
  EXPECT_EQ(PlaceSubmenu(low, size, screen), (RECT{202, 503, 302, 583}));
}

}  // namespace

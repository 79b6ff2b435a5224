/*
 * Checks DrawTextA and GetTextExtentPoint32A with a pinned font, mostly by drawing the same text
 * in two ways that must give identical pixels. The fixture loads the Face before each test; Draw
 * paints onto a fresh surface and keeps the call's return value in FLastResult. Same compares two
 * surfaces, and Ink finds the area that was touched. The literal sizes, such as a line height of
 * 15 and a width of 35 for "Panel1", belong to this font at this size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <brix/graphics/Face.h>
#include <brix/graphics/WinGdi.h>

using namespace gfx;

namespace {

constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr std::uint32_t kBack = 0xFF93BDE3;
constexpr COLORREF kInk = RGB(36, 58, 100);
constexpr UINT kPanel = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// Text tests measure glyphs, so they pin the font file.
class DrawText : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing font fails these tests instead of skipping them; the fatal assertion also keeps
    // the test body from running without a Face.
    ASSERT_TRUE(std::filesystem::exists(kNotoSans))
        << kNotoSans << " is not installed (fonts-noto-core)";
    FFace = std::make_unique<Face>(FontRequest{"Segoe UI", -11}, kNotoSans, 0);
  }

  // Draws into a fresh 120 x 30 surface through a context with the given
  // origin and clip.
  Surface Draw(const char* text, RECT r, UINT format, POINT origin = {0, 0},
               RECT clip = {0, 0, 120, 30}, int bkMode = TRANSPARENT) {
    Surface s(120, 30, kBack);
    DeviceContext dc(&s, origin, Region(clip));
    dc.SetFont(FFace.get());
    SetTextColor(&dc, kInk);
    // Yellow is unlike both the ink and kBack, so a background fill is easy to tell apart; it
    // shows only when bkMode is OPAQUE.
    SetBkColor(&dc, RGB(255, 255, 0));
    SetBkMode(&dc, bkMode);
    // r is a copy, so a change made to it by the call does not reach the test.
    FLastResult = DrawTextA(&dc, text, -1, &r, format);
    return s;
  }

  int Width(const char* text) { return FFace->TextWidth(text); }

  std::unique_ptr<Face> FFace;
  int FLastResult = 0;
};

// Takes its bounds from a, so b must be at least as large.
bool Same(const Surface& a, const Surface& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

// The smallest rectangle holding every pixel that differs from the background.
RECT Ink(const Surface& s) {
  // Starts inside out so that the first differing pixel sets all four edges. If none differs it is
  // returned that way, with left and top at the surface size and right and bottom at 0.
  RECT r{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != kBack)
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
  return r;
}

}  // namespace

TEST_F(DrawText, CentresVerticallyAndAlignsThreeWays) {
  // A 22-pixel rectangle and a 15-pixel line: the line starts 3 pixels down.
  const Surface centred = Draw("Panel1", {10, 0, 100, 22}, kPanel);
  // With vertical centring the result counts from the top of the rectangle to the bottom of the
  // line: (22 - 15) / 2 = 3, plus 15.
  EXPECT_EQ(FLastResult, 18);
  EXPECT_TRUE(Same(centred, Draw("Panel1", {10, 3, 100, 30}, DT_SINGLELINE)));
  const RECT ink = Ink(centred);
  EXPECT_GE(ink.top, 3);
  EXPECT_LE(ink.bottom, 3 + 15);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + Width("Panel1"));
  // Right: the text ends at the right edge; centre: (90 - 35) / 2 = 27 after the left.
  EXPECT_TRUE(Same(Draw("Panel1", {10, 0, 100, 22}, kPanel | DT_RIGHT),
                   Draw("Panel1", {100 - Width("Panel1"), 3, 120, 30}, DT_SINGLELINE)));
  EXPECT_TRUE(Same(Draw("Panel1", {10, 0, 100, 22}, kPanel | DT_CENTER),
                   Draw("Panel1", {10 + 27, 3, 120, 30}, DT_SINGLELINE)));
}

// Every pixel is the background, the ink, or a blend of the two by the
// glyph's coverage: each channel lies between them, and the stems come close
// to the ink.
TEST_F(DrawText, InkIsTheTextColourBlendedByCoverage) {
  const Surface s = Draw("09:05:03", {0, 0, 120, 22}, kPanel);
  // Converted to the surface's channel order so that the same shifts pick matching channels from
  // pixel, ink and background.
  const std::uint32_t ink = FromColorRef(kInk);
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      const std::uint32_t p = s.Pixel(x, y);
      ASSERT_EQ(p >> 24, 0xFFu);
      int distance = 0;
      for (int shift : {0, 8, 16}) {
        const int c = (p >> shift) & 0xFF, lo = (ink >> shift) & 0xFF, hi = (kBack >> shift) & 0xFF;
        // The ink is darker than the background in all three channels, so lo is below hi for each
        // of them.
        ASSERT_TRUE(c >= lo && c <= hi) << x << "," << y;
        // Keeps the channel furthest from the ink, so a pixel counts as dark only when all three
        // are within 15.
        distance = std::max(distance, c - lo);
      }
      if (distance <= 15) ++dark;
    }
  EXPECT_GT(dark, 10);
}

TEST_F(DrawText, EndEllipsisKeepsTheLongestPrefixThatFits) {
  const char* text = "Panel1 with a long tail";
  const RECT r{0, 0, 60, 22};
  // Find by measuring: the longest prefix whose width plus "..." fits in 60.
  std::string prefix = text;
  while (Width((prefix + "...").c_str()) > 60) prefix.pop_back();
  // One more character must no longer fit, which shows that the prefix is the longest and that the
  // text really needed shortening.
  ASSERT_GT(Width((std::string(text, prefix.size() + 1) + "...").c_str()), 60);
  ASSERT_FALSE(prefix.empty());
  EXPECT_TRUE(
      Same(Draw(text, r, kPanel), Draw((prefix + "...").c_str(), r, DT_SINGLELINE | DT_VCENTER)));
  // Without the flag the text is cut at the rectangle's edge, not shortened.
  const Surface cut = Draw(text, r, DT_SINGLELINE | DT_VCENTER);
  // Ink's right edge is exclusive, so 60 means column 59 is inked and nothing lies beyond.
  EXPECT_EQ(Ink(cut).right, 60);
  // Text that fits is left alone.
  EXPECT_TRUE(Same(Draw("Panel1", r, kPanel), Draw("Panel1", r, DT_SINGLELINE | DT_VCENTER)));
}

TEST_F(DrawText, NothingIsDrawnForEmptyRectanglesOrText) {
  // The cases are a zero width, a right edge left of the left one, a zero height and an empty
  // string. They are drawn in OPAQUE mode so that a stray background fill would show as well as
  // stray glyphs.
  const Surface untouched(120, 30, kBack);
  struct Case {
    const char* text;
    RECT r;
  } cases[] = {{"Panel1", {40, 0, 40, 22}},
               {"Panel1", {50, 0, 40, 22}},
               {"Panel1", {0, 10, 50, 10}},
               {"", {0, 0, 100, 22}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(Draw(c.text, c.r, kPanel, {0, 0}, {0, 0, 120, 30}, OPAQUE), untouched))
        << "'" << c.text << "' in " << c.r.left << ".." << c.r.right;
  }
}

TEST_F(DrawText, ClipRegionAndOriginCutTheText) {
  const Surface whole = Draw("Panel1", {0, 0, 100, 22}, kPanel, {5, 2});
  // An origin of (5, 2) must equal moving the rectangle by the same amount.
  EXPECT_TRUE(Same(whole, Draw("Panel1", {5, 2, 105, 24}, kPanel)));
  const RECT clip{0, 0, 20, 14};
  const Surface clipped = Draw("Panel1", {0, 0, 100, 22}, kPanel, {5, 2}, clip);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      // The clip does not move with the origin. Its left and top are 0, so testing right and
      // bottom is enough.
      const bool inside = x < clip.right && y < clip.bottom;
      ASSERT_EQ(clipped.Pixel(x, y), inside ? whole.Pixel(x, y) : kBack) << x << "," << y;
    }
}

TEST_F(DrawText, OpaqueModeFillsBehindTheLine) {
  const Surface s = Draw("Panel1", {10, 0, 100, 22}, kPanel, {0, 0}, {0, 0, 120, 30}, OPAQUE);
  // Only the text's own line is filled, 15 rows from row 3 and as wide as the text, not the full
  // 90 x 22 rectangle.
  const RECT box{10, 3, 10 + Width("Panel1"), 18};
  EXPECT_EQ(Ink(s), box);
  EXPECT_EQ(s.Pixel(box.left, box.top), 0xFFFFFF00u);
  EXPECT_EQ(s.Pixel(box.right - 1, box.bottom - 1), 0xFFFFFF00u);
}

TEST_F(DrawText, CalcRectPrefixesAndExtent) {
  Surface s(120, 30, kBack);
  DeviceContext dc(&s);
  dc.SetFont(FFace.get());
  RECT r{3, 4, 5, 6};
  EXPECT_EQ(DrawTextA(&dc, "Panel1", -1, &r, DT_SINGLELINE | DT_CALCRECT), 15);
  // Left and top stay, while right and bottom are set from the measured text whatever they held
  // before.
  EXPECT_EQ(r, (RECT{3, 4, 3 + 35, 4 + 15}));
  EXPECT_TRUE(Same(s, Surface(120, 30, kBack)));
  RECT lines{0, 0, 0, 0};
  // Three lines of 15: "\r\n" counts as one break, otherwise the result would be 60. The width is
  // that of the widest line.
  EXPECT_EQ(DrawTextA(&dc, "a\nbb\r\nc", -1, &lines, DT_CALCRECT), 45);
  EXPECT_EQ(lines.right, Width("bb"));
  RECT wrapped{0, 0, Width("one two"), 0};
  // The width just holds "one two", so "three" wraps onto a second line and the height is 2 * 15.
  EXPECT_EQ(DrawTextA(&dc, "one two three", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT), 30);
  EXPECT_EQ(wrapped.right, Width("one two"));
  SIZE size;
  // The count of 8 stops before "xyz", so only the time is measured.
  ASSERT_TRUE(GetTextExtentPoint32A(&dc, "09:05:03xyz", 8, &size));
  EXPECT_EQ(size, (SIZE{42, 15}));
  // A single & is dropped and, as the equal pixels require, leaves no underline; a doubled one
  // draws one &. With DT_NOPREFIX the character is taken literally.
  EXPECT_TRUE(
      Same(Draw("&Panel1", {0, 0, 100, 22}, kPanel), Draw("Panel1", {0, 0, 100, 22}, kPanel)));
  EXPECT_TRUE(Same(Draw("a&&b", {0, 0, 100, 22}, kPanel),
                   Draw("a&b", {0, 0, 100, 22}, kPanel | DT_NOPREFIX)));
}

// Faces matched, measured and rendered by the system's GDI.
#include <algorithm>
#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Face.h>

namespace {

using gfx::FontRequest;
using gfx::GetFace;

// Asks GetFace for fonts described by a FontRequest and checks what the returned face reports:
// metrics, glyph advances and coverage, text widths, and the exception for a height out of range.
// Each test builds its own requests and reads the face through a reference, and equal requests
// must lead to the same object. Sizes are compared exactly where the request fixes them; most
// other checks are relations or tolerances, because the font the system picks decides the rest.
TEST(GdiText, DefaultRequestHasSaneMetrics) {
  const FontRequest request;  // "MS Sans Serif", 11-pixel characters
  const gfx::Face& face = GetFace(request);
  const gfx::TextMetrics& m = face.Metrics();
  EXPECT_GT(m.ascent, m.descent);
  EXPECT_GT(m.descent, 0);
  EXPECT_EQ(face.PixelSize(), 11);
  EXPECT_NEAR(m.Height(), 13, 3);
  EXPECT_EQ(m.internalLeading, m.Height() - face.PixelSize());
  EXPECT_GT(m.averageCharWidth, 0);
  EXPECT_GT(m.underlinePosition, 0);
  EXPECT_LE(m.underlinePosition, m.descent);
  EXPECT_GT(m.strikeoutPosition, 0);
  EXPECT_LT(m.strikeoutPosition, m.ascent);
  EXPECT_FALSE(face.FamilyName().empty());
  // On Windows the "file" is the full name of the font the system chose.
  EXPECT_NE(face.File().find(face.FamilyName()), std::string::npos) << face.File();
}

// The sign of the height selects what it measures: -20 must give an em of 20 pixels, while 20 must
// give ascent plus descent of 20, so the em itself is left unchecked there. Zero stands for the
// default, a cell 13 pixels high.
TEST(GdiText, HeightsFollowTheWin32Sense) {
  struct Case {
    int height;
    int pixelSize;   // expected em size, 0: not checked
    int cellHeight;  // expected ascent + descent, 0: not checked
  };
  for (const Case& c : {Case{-20, 20, 0}, Case{20, 0, 20}, Case{-40, 40, 0}, Case{0, 0, 13}}) {
    FontRequest request;
    request.name = "Tahoma";
    request.height = c.height;
    const gfx::Face& face = GetFace(request);
    SCOPED_TRACE(c.height);
    if (c.pixelSize) {
      EXPECT_EQ(face.PixelSize(), c.pixelSize);
    }
    if (c.cellHeight) {
      EXPECT_EQ(face.Metrics().Height(), c.cellHeight);
    }
    // With whole pixels this means the cell is at least as high as the em, and it holds in all
    // four cases, whichever size was requested.
    EXPECT_GT(face.Metrics().Height(), face.PixelSize() - 1);
  }
}

TEST(GdiText, GlyphsAndWidths) {
  const gfx::Face& face = GetFace(FontRequest{});
  EXPECT_GT(face.GlyphFor('W').advance, face.GlyphFor('i').advance);
  EXPECT_GT(face.TextWidth("W"), face.TextWidth("i"));

  const std::string text = "Ready: 42 items, \xC3\xA9t\xC3\xA9";  // "été" in UTF-8
  const char32_t codePoints[] = {'R', 'e', 'a', 'd', 'y', ':', ' ', '4',  '2', ' ',
                                 'i', 't', 'e', 'm', 's', ',', ' ', 0xE9, 't', 0xE9};
  // The string has 22 bytes but 20 code points, so the sum matches only if TextWidth decodes UTF-8
  // and adds plain advances, with no kerning between pairs.
  int sum = 0;
  for (char32_t cp : codePoints) sum += face.GlyphFor(cp).advance;
  EXPECT_EQ(face.TextWidth(text), sum);
  EXPECT_GT(sum, 0);

  const gfx::Glyph& a = face.GlyphFor('A');
  // These checks must stop the test on failure: max_element on an empty coverage would return the
  // end iterator, which may not be dereferenced.
  ASSERT_GT(a.width, 0);
  ASSERT_GT(a.rows, 0);
  ASSERT_EQ(a.coverage.size(), std::size_t(a.width) * std::size_t(a.rows));
  EXPECT_GE(*std::max_element(a.coverage.begin(), a.coverage.end()), 250);
  EXPECT_GT(a.top, 0);
  EXPECT_LE(a.top, face.Metrics().ascent + 1);
  EXPECT_LE(a.width, a.advance + 1);

  // A blank glyph has no coverage at all, yet it still has to move the pen.
  const gfx::Glyph& space = face.GlyphFor(' ');
  EXPECT_TRUE(space.coverage.empty());
  EXPECT_GT(space.advance, 0);

  // Beyond the Basic Multilingual Plane: the missing-glyph box, with a width.
  EXPECT_GT(face.GlyphFor(U'\U0001F600').advance, 0);
}

TEST(GdiText, EqualRequestsShareOneFace) {
  FontRequest request;
  request.name = "Segoe UI";
  request.height = -12;
  // The copy lives at another address, so the faces can only be the same if requests are matched
  // by value.
  EXPECT_EQ(&GetFace(request), &GetFace(FontRequest(request)));
  FontRequest other = request;
  other.italic = true;
  EXPECT_NE(&GetFace(request), &GetFace(other));
}

TEST(GdiText, BoldTextIsWider) {
  FontRequest regular;
  regular.name = "Tahoma";
  regular.height = -16;
  FontRequest bold = regular;
  bold.bold = true;
  const std::string text = "The quick brown fox";
  EXPECT_GT(GetFace(bold).TextWidth(text), GetFace(regular).TextWidth(text));
}

TEST(GdiText, HeightsBeyondTheLimitAreRefused) {
  // The limit is 2048 in both directions: one pixel more is refused with either sign, and the
  // largest em is still delivered in full below.
  for (int height : {-2049, 2049, -100000}) {
    FontRequest request;
    request.height = height;
    EXPECT_THROW(GetFace(request), EInvalidGraphicOperation) << height;
  }
  FontRequest largest;
  largest.height = -2048;
  EXPECT_EQ(GetFace(largest).PixelSize(), 2048);
}

}  // namespace

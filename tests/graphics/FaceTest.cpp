/*
 * Checks how font requests turn into faces: pixel size and metrics, the choice of font file, the
 * reuse of cached faces and the refusal of a huge height. The expected numbers and file names
 * belong to Noto Sans, so each test skips itself where that font is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Face.h"
#include "SysUtils.h"

using namespace gfx;

namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";

bool NotoInstalled() {
  return std::filesystem::exists(std::string(kNotoDir) + "NotoSans-Regular.ttf");
}

std::string FileName(const Face& face) { return std::filesystem::path(face.File()).filename(); }

}  // namespace

TEST(Face, MetricsOfNotoSansAt11Pixels) {
  if (!NotoInstalled()) GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
  // A negative height is the em size itself, so -11 means 11 pixels per em.
  const Face face(FontRequest{"Segoe UI", -11}, std::string(kNotoDir) + "NotoSans-Regular.ttf", 0);
  const TextMetrics& m = face.Metrics();
  // Win ascent 1069 and descent 293 per 1000 units at 11 pixels per em.
  EXPECT_EQ(face.PixelSize(), 11);
  // 1069 * 11 / 1000 = 11.76 rounds to 12 and 293 * 11 / 1000 = 3.22 to 3; the leading is what the
  // cell has beyond the em, 12 + 3 - 11 = 4.
  EXPECT_EQ(m.ascent, 12);
  EXPECT_EQ(m.descent, 3);
  EXPECT_EQ(m.internalLeading, 4);
  EXPECT_EQ(m.averageCharWidth, 6);
  EXPECT_EQ(face.TextWidth("Panel1"), 35);
  EXPECT_EQ(face.TextWidth("09:05:03"), 42);
  // A positive height asks for the cell: 15 pixels of cell is the same face.
  const Face cell(FontRequest{"Segoe UI", 15}, std::string(kNotoDir) + "NotoSans-Regular.ttf", 0);
  EXPECT_EQ(cell.PixelSize(), 11);
}

TEST(Face, SystemFamiliesResolveToNotoSansAndAreCached) {
  if (!NotoInstalled()) GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
  const FontRequest bar{"Segoe UI", -11, false, false, false, false, RUSSIAN_CHARSET};
  const Face& face = GetFace(bar);
  EXPECT_EQ(FileName(face), "NotoSans-Regular.ttf");
  EXPECT_EQ(&GetFace(bar), &face) << "the second request is served from the cache";
  EXPECT_EQ(FileName(GetFace({"MS Sans Serif", -11})), "NotoSans-Regular.ttf");
  EXPECT_EQ(FileName(GetFace({"Tahoma", -11, true})), "NotoSans-Bold.ttf");
  EXPECT_EQ(FileName(GetFace({"No Such Family Anywhere", -11})), "NotoSans-Regular.ttf");
  // The reference is used again after other faces were requested, so adding to the cache must not
  // move or drop earlier faces.
  EXPECT_NE(face.GlyphFor(U'Ж').advance, 0);
  EXPECT_EQ(&face.GlyphFor(U'Ж'), &face.GlyphFor(U'Ж'));
}

TEST(Face, AbsurdHeightIsRefused) {
  if (!NotoInstalled()) GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
  EXPECT_THROW(GetFace({"Segoe UI", -100000}), EInvalidGraphicOperation);
}

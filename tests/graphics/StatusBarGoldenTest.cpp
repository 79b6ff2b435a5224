// One status bar paint done with the drawing calls alone, compared with a
// golden PNG a person can open (tests/graphics/golden/).
#include <gtest/gtest.h>

#include <filesystem>

#include <brix/graphics/BmpCodec.h>
#include <brix/graphics/Face.h>
#include <brix/graphics/PngCodec.h>
#include <brix/graphics/WinGdi.h>

#include "TestImages.h"

using namespace gfx;

namespace {

// The file is named outright so that the glyphs do not depend on which font the system would pick.
constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
// Lies in the source tree, so a newly written golden image lands next to the tests.
const std::string kGolden = std::string(BRIX_SOURCE_DIR) + "/tests/graphics/golden/statusbar.png";

// The width covers the text, a gap of two pixels and the two-pixel separator, so the text gets
// width - 4.
struct Panel {
  int width;
  const char* text;
  UINT align;
};

// The layout of a 432 x 22 bar with four panels (no pictures): background,
// texts, separators between panels, grip in the corner.
Surface PaintBar(const Face& face) {
  const Surface main = DecodeBmp(gfxtest::MainBitmapFile()).pixels;
  const Surface separator = DecodeBmp(gfxtest::SeparatorBitmapFile()).pixels;
  const Surface grip = DecodeBmp(gfxtest::GripBitmapFile()).pixels;
  Surface bar(432, 22, 0xFF000000);
  // The contexts take non-const surfaces; the casts are needed although the three bitmaps serve
  // only as sources.
  DeviceContext dc(&bar), mainDc(const_cast<Surface*>(&main)),
      sepDc(const_cast<Surface*>(&separator)), gripDc(const_cast<Surface*>(&grip));
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Stretches a bitmap one pixel wide across the bar, so each row has a single colour.
  StretchBlt(&dc, 0, 0, 432, 22, &mainDc, 0, 0, 1, 22, SRCCOPY);
  SetBkMode(&dc, TRANSPARENT);
  dc.SetFont(&face);
  SetTextColor(&dc, RGB(36, 58, 100));
  const Panel panels[] = {{80, "Panel1", DT_LEFT},
                          {40, "A text too wide for it", DT_RIGHT},
                          {150, "Centred", DT_CENTER},
                          {100, "09:05:03", DT_RIGHT}};
  int x = 2;
  for (int i = 0; i < 4; ++i) {
    // Panel 0 has its text in columns 2 to 77; x then becomes 82 and the separator covers 80 and
    // 81. The last panel has none.
    RECT r{x, 0, x + panels[i].width - 4, 22};
    DrawTextA(&dc, panels[i].text, -1, &r,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | panels[i].align);
    x += panels[i].width;
    if (i < 3) GdiAlphaBlend(&dc, x - 2, 2, 2, 20, &sepDc, 0, 0, 2, 20, blend);
  }
  GdiAlphaBlend(&dc, 412, 2, 20, 20, &gripDc, 0, 0, 20, 20, blend);
  return bar;
}

}  // namespace

TEST(StatusBarGolden, PaintMatchesTheGoldenImage) {
  // The font check comes first: without the pinned font neither a comparison nor a new golden
  // image would mean anything.
  if (!std::filesystem::exists(kNotoSans)) GTEST_SKIP() << kNotoSans << " is not installed";
  const Face face(FontRequest{"Segoe UI", -11}, kNotoSans, 0);
  const Surface bar = PaintBar(face);
  // Without a golden image the test writes one and skips, so it compares nothing until the next
  // run.
  if (!std::filesystem::exists(kGolden)) {
    std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
    SavePngFile(kGolden, bar);
    GTEST_SKIP() << "wrote a new golden image " << kGolden << "; check it by eye";
  }
  const Surface golden = LoadPngFile(kGolden);
  ASSERT_EQ(golden.Width(), bar.Width());
  ASSERT_EQ(golden.Height(), bar.Height());
  // Differences are counted rather than asserted one by one, so a mismatch gives one failure and
  // the whole actual image can still be saved.
  int differing = 0;
  for (int y = 0; y < bar.Height(); ++y)
    for (int x = 0; x < bar.Width(); ++x) differing += golden.Pixel(x, y) != bar.Pixel(x, y);
  if (differing) SavePngFile(std::filesystem::temp_directory_path() / "statusbar.actual.png", bar);
  EXPECT_EQ(differing, 0) << "the actual image is in "
                          << std::filesystem::temp_directory_path() / "statusbar.actual.png";
  // Spot checks that do not depend on the font: background, separator, grip.
  EXPECT_EQ(bar.Pixel(0, 0), 0xFF4D7BA7u);
  EXPECT_EQ(bar.Pixel(80, 12), 0xFF4D7BA7u) << "the separator's opaque row over row 12";
  // The grip starts at row 2, so the top right corner still shows the background, the same colour
  // as at (0, 0).
  EXPECT_EQ(bar.Pixel(431, 0), 0xFF4D7BA7u);
}

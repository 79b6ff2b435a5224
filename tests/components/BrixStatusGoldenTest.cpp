// The demo-dressed status bar painted by the component itself, compared with
// a golden PNG a person can open (tests/components/golden/). A missing golden
// fails the test; BRIX_WRITE_GOLDEN=1 writes it, to be checked by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <brix/graphics/PngCodec.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Picture.h>

#include "StatusBarFixture.h"

using namespace brixtest;

namespace {

// Paints a bar with four panels, takes a snapshot and compares it pixel by pixel with the stored
// PNG. A run that writes the golden ends in a failure, so it can't pass against its own output.
const std::filesystem::path kGolden =
    std::filesystem::path(BRIX_SOURCE_DIR) / "tests/components/golden/statusbar.png";

class StatusBarGoldenTest : public StatusBarTest {};

TEST_F(StatusBarGoldenTest, PaintMatchesTheGoldenImage) {
  DressAsDemo();
  // Name, height and colour are fixed because the pixels of the text are part of the comparison.
  bar->Font()->SetName("DejaVu Sans");
  bar->Font()->SetHeight(-11);
  bar->Font()->SetColor(TColor(RGB(36, 58, 100)));
  const struct {
    int Width;
    TAlignment Alignment;
    const char* Text;
    std::uint32_t Picture;  // 0: none
  } panels[] = {{80, taLeftJustify, "Panel1", 0xFFE01010},
                {40, taRightJustify, "A text too wide for it", 0},
                {150, taCenter, "Centred", 0},
                {100, taRightJustify, "09:05:03", 0xFF1010E0}};
  for (const auto& p : panels) {
    TBrixStatusPanel* panel = bar->Panels()->Add();
    panel->SetWidth(p.Width);
    panel->SetAlignment(p.Alignment);
    panel->SetText(p.Text);
    // A zero means no picture, so that panel's graphic stays unset.
    if (p.Picture) panel->Picture()->Assign(SolidImage(16, 16, p.Picture).get());
  }
  ShowForm();
  const gfx::Surface painted = Snapshot();

  // Only the first character counts: "1" and "10" write the file, "0" and an empty value don't.
  if (const char* write = std::getenv("BRIX_WRITE_GOLDEN"); write && *write == '1') {
    gfx::SavePngFile(kGolden.string(), painted);
    GTEST_FAIL() << "wrote " << kGolden << "; check it by eye, then run again without "
                 << "BRIX_WRITE_GOLDEN";
  }
  ASSERT_TRUE(std::filesystem::exists(kGolden))
      << kGolden << " is missing; BRIX_WRITE_GOLDEN=1 writes it from this paint";
  const gfx::Surface golden = gfx::LoadPngFile(kGolden.string());
  // The loop reads both surfaces with the painted size, so the sizes must agree first.
  ASSERT_EQ(golden.Width(), painted.Width());
  ASSERT_EQ(golden.Height(), painted.Height());
  // Counts pixels whose low 24 bits differ. The top byte is masked off: 0xFF123456 and 0x00123456
  // are equal here.
  int differing = 0;
  for (int y = 0; y < painted.Height(); ++y)
    for (int x = 0; x < painted.Width(); ++x)
      differing += (golden.Pixel(x, y) & 0xFFFFFF) != (painted.Pixel(x, y) & 0xFFFFFF);
  const auto actual = std::filesystem::temp_directory_path() / "statusbar.actual.png";
  // Written only on a mismatch, just before the check that names the file.
  if (differing) gfx::SavePngFile(actual.string(), painted);
  EXPECT_EQ(differing, 0) << "the actual image is in " << actual;
}

}  // namespace

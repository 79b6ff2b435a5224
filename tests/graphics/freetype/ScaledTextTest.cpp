// Text on contexts of other scales: measured in logical pixels as at 1x,
// rendered by the font at the device size, and kept inside its rectangle.
#include <gtest/gtest.h>

#include <algorithm>

#include <brix/graphics/Scale.h>
#include <brix/graphics/WinGdi.h>

using namespace gfx;

namespace {

constexpr std::uint32_t kBack = 0xFF93BDE3;
constexpr UINT kPanel = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// Returns the box around the pixels that differ from kBack, right and bottom exclusive. The box
// starts inverted, so the first such pixel sets all four sides; a blank surface returns it
// unchanged, with right and bottom 0.
RECT InkOf(const Surface& s) {
  RECT r{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != kBack)
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
             std::max(r.bottom, y + 1)};
  return r;
}

}  // namespace

TEST(ScaledText, MeasuresLogicallyRendersAtTheDeviceSizeAndStaysInItsRectangle) {
  const FontRequest font{"Segoe UI", -11};
  int height1 = 0;
  SIZE extent1{};
  // Scale 120 is 1x and must come first: its pass sets extent1 and height1, which the later passes
  // compare against.
  for (int scale : {120, 150, 180, 240, 360}) {
    SCOPED_TRACE(scale);
    const SIZE device = DeviceSize(SIZE{120, 30}, scale);
    Surface s(device.cx, device.cy, kBack);
    DeviceContext dc(&s, {0, 0}, Region(RECT{0, 0, 120, 30}), scale);
    dc.SetFont(font);
    // An opaque background behind the text would count as ink wherever it differs from kBack.
    SetBkMode(&dc, TRANSPARENT);
    SIZE extent;
    ASSERT_TRUE(GetTextExtentPoint32A(&dc, "Panel1", -1, &extent));
    RECT calc{0, 0, 0, 0};
    DrawTextA(&dc, "Panel1", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    if (scale == 120) extent1 = extent;
    EXPECT_EQ(extent, extent1);
    EXPECT_EQ(calc, (RECT{0, 0, extent1.cx, extent1.cy}));

    RECT r{10, 0, 100, 22};
    DrawTextA(&dc, "Panel1", -1, &r, kPanel | DT_RIGHT);
    const RECT ink = InkOf(s);
    const RECT box = ToDevice(RECT{10, 0, 100, 22}, scale);
    if (scale == 120) height1 = ink.bottom - ink.top;
    EXPECT_NEAR(ink.bottom - ink.top, height1 * scale / 120.0, 2.0);
    EXPECT_LE(ink.right, box.right);
    // At scale 240 the ink must end between device columns 194 and 200. This lower bound also
    // fails when nothing was drawn, which the upper one alone would let through.
    EXPECT_GE(ink.right, box.right - ToDevice(3, scale));

    // Too long for its rectangle: cut with an ellipsis that stays inside.
    s.Fill(kBack);
    RECT narrow{5, 0, 45, 22};
    DrawTextA(&dc, "A rather long status text", -1, &narrow, kPanel);
    const RECT cut = InkOf(s);
    EXPECT_GE(cut.left, ToDevice(5, scale));
    EXPECT_LE(cut.right, ToDevice(45, scale));
    // Text dropped altogether would pass both checks above, but not this one.
    EXPECT_GT(cut.right, ToDevice(35, scale));
  }
}

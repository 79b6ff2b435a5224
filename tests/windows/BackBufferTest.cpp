// The back buffer of a top-level window follows its client size: a drag of
// the edge reallocates it rarely, a big window made small gives the memory
// back, and a size whose buffer cannot be had leaves the old one in use,
// reported once, until a size that fits paints everything again.
#include <brix/base/SysUtils.h>
#include <brix/windows/BackBuffer.h>

#include "WindowFixture.h"

namespace testwin {
namespace {

class BackBufferTest : public WindowTest {
 protected:
  void TearDown() override {
    gfx::SetPixelBlockLimit(SIZE_MAX);
    WindowTest::TearDown();
  }
  // A shown, painted window without a frame: its client size is its size.
  HWND Shown(int width, int height) {
    HWND w = TopLevel(kFilled, {0, 0, width, height}, WS_POPUP);
    ShowWindow(w, SW_SHOW);
    Pump();
    return w;
  }
  static void Size(HWND w, int width, int height) {
    SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }
  // The messages a pump raised as exceptions from the window procedure.
  std::vector<std::string> PumpFailures() {
    std::vector<std::string> failures;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) try {
        DispatchMessageA(&m);
      } catch (const EOutOfMemory& e) {
        failures.push_back(e.Message());
      }
    return failures;
  }
};

TEST_F(BackBufferTest, DragReallocatesRarelyAndShrinkingGivesMemoryBack) {
  HWND w = Shown(440, 201);
  EXPECT_EQ(w->back.Capacity(), std::size_t(440 * 201)) << "no slack before the first resize";
  // Out by 3 x 2 pixels a step to 1040 x 601, then back in the same steps.
  int reallocations = 0, steps = 0;
  const std::uint32_t* data = w->back.Data();
  auto step = [&](int cx, int cy) {
    Size(w, cx, cy);
    ASSERT_EQ(w->back.Width(), cx);
    ASSERT_EQ(w->back.Height(), cy);
    ++steps;
    if (w->back.Data() != data) ++reallocations;
    data = w->back.Data();
  };
  for (int i = 1; i <= 200; ++i) step(440 + 3 * i, 201 + 2 * i);
  for (int i = 199; i >= 0; --i) step(440 + 3 * i, 201 + 2 * i);
  EXPECT_LE(reallocations, 24) << "over " << steps << " steps";

  Size(w, 5000, 5000);
  Size(w, 440, 201);
  EXPECT_LE(w->back.Capacity(), std::size_t(440 * 201) * 5 / 4)
      << "a 5000 x 5000 buffer stays behind a 440 x 201 window";
}

TEST_F(BackBufferTest, BufferThatCannotGrowKeepsTheOldOneAndReportsOnce) {
  HWND w = Shown(440, 201);
  const std::uint32_t red = gfx::FromColorRef(kFill);
  ASSERT_EQ(Screen(w).presented.Pixel(439, 200), red);
  // Room for 1000 x 1000 pixels, not more.
  gfx::SetPixelBlockLimit(4'000'000);

  EXPECT_NO_THROW(Size(w, 3000, 2000));
  EXPECT_EQ(w->back.Width(), 440);
  EXPECT_EQ(w->back.Height(), 201);
  EXPECT_NO_THROW(Size(w, 3100, 2100));  // still too large: no second report
  std::vector<std::string> failures = PumpFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("3000 x 2000"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("440 x 201"), std::string::npos) << failures[0];
  RECT pending;
  EXPECT_FALSE(GetUpdateRect(w, &pending, FALSE)) << "painting the part that fits never ends";

  // A size that fits takes a new buffer and paints all of it.
  Size(w, 800, 600);
  EXPECT_EQ(w->back.Width(), 800);
  EXPECT_EQ(w->back.Height(), 600);
  EXPECT_TRUE(PumpFailures().empty());
  EXPECT_EQ(Screen(w).presented.Width(), 800);
  for (POINT p : {POINT{0, 0}, POINT{439, 200}, POINT{799, 599}, POINT{600, 100}})
    EXPECT_EQ(Screen(w).presented.Pixel(p.x, p.y), red) << p.x << ", " << p.y;

  // Too large again: reported again, once.
  Size(w, 4000, 4000);
  EXPECT_EQ(PumpFailures().size(), 1u);
}

}  // namespace
}  // namespace testwin

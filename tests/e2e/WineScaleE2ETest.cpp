// Scaling under Wine with the system's DPI above 96 (Wine's LogPixels), seen
// from the X server: the demo built with a manifest that declares
// per-monitor awareness shows its window at the device size of its logical
// one, its pixels those of 1x carried over by the scale and its text
// rendered anew at the device size; the demo itself, which declares
// nothing, shows as it always has (WineDemo.OpensAtItsDesignedClientSize...
// in the same prefix).
//
// BRIX_WINE names Wine's loader, BRIX_WINDOWS_DEMO the demo,
// BRIX_WINDOWS_PER_MONITOR_DEMO the demo with that manifest
// (tests/wine/PerMonitor.manifest) and BRIX_WINE_LOGPIXELS the DPI Wine was
// given (scripts/check-windows.sh sets them, and WINEPREFIX).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <brix/graphics/Scale.h>

#include "DemoChecks.h"
#include "DemoPixels.h"
#include "DemoWindow.h"

namespace {

using namespace demopixels;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A device capture seen in logical pixels: each logical pixel's first
// device pixel.
struct Sampled {
  const DemoImage& Device;
  int Scale;
  int Width, Height;
  std::uint32_t At(int X, int Y) const {
    return Device.At(gfx::ToDevice(X, Scale), gfx::ToDevice(Y, Scale));
  }
};

// The rows of `area` (device pixels) that hold text's ink: pixels much
// darker than the bar's light background.
struct InkRows {
  int top = 1 << 30, bottom = -1;
};
InkRows InkIn(const DemoImage& image, const RECT& area) {
  InkRows ink;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const Rgb p = Split(image.At(x, y));
      if (p.R + p.G + p.B < 3 * 110) {
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
    }
  return ink;
}

// The first panel's text ("Panel1"), right of its icon, in logical pixels.
constexpr RECT kPanelText{20, 145, 76, 167};

class WineScale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
    for (const char* name : {"BRIX_WINE", "BRIX_WINDOWS_DEMO", "BRIX_WINDOWS_PER_MONITOR_DEMO"}) {
      const std::string path = Setting(name);
      ASSERT_FALSE(path.empty()) << name << " is not set";
      ASSERT_EQ(access(path.c_str(), R_OK), 0) << name << "=" << path << " cannot be read";
    }
    ASSERT_FALSE(Setting("BRIX_WINE_LOGPIXELS").empty()) << "BRIX_WINE_LOGPIXELS is not set";
    Scale = std::atoi(Setting("BRIX_WINE_LOGPIXELS").c_str()) * 120 / 96;
    ASSERT_GT(Scale, 120) << "BRIX_WINE_LOGPIXELS: no scale to test";
  }

  // The program's window once its status bar shows, captured.
  DemoImage Shot(const char* program, int scale) {
    auto demo =
        DemoWindow::Start(Setting(program), kTitle, 30000, {.Wrapper = {Setting("BRIX_WINE")}});
    if (!demo) {
      ADD_FAILURE() << "no window titled \"" << kTitle << "\" from " << Setting(program);
      return {};
    }
    const int x = gfx::ToDevice(124, scale), y = gfx::ToDevice(145, scale);
    PollUntil(5000, [&] {
      const DemoImage shown = demo->Capture();
      return x < shown.Width && y < shown.Height && Near(shown.At(x, y), kTopLine);
    });
    const DemoImage image = demo->Capture();
    demo->RequestClose();
    EXPECT_EQ(demo->WaitForExit(10000), std::optional<int>(0));
    return image;
  }

  int Scale = 0;
};

TEST_F(WineScale, APerMonitorProgramShowsItsWindowAtTheDeviceScaleWithTextRenderedAtIt) {
  const DemoImage device = Shot("BRIX_WINDOWS_PER_MONITOR_DEMO", Scale);
  const SIZE size = gfx::DeviceSize({kClientWidth, kClientHeight}, Scale);
  ASSERT_EQ(device.Width, size.cx);
  ASSERT_EQ(device.Height, size.cy);
  // Logical pixel by logical pixel, what 1x shows (the background rows, the
  // separators, the grip), each covering its device pixels whole.
  ExpectDesignedPixels(Sampled{device, Scale, kClientWidth, kClientHeight});
  for (int y = kClientHeight - kBarHeight; y < kClientHeight; ++y)
    for (int dy = gfx::ToDevice(y, Scale); dy < gfx::ToDevice(y + 1, Scale); ++dy)
      for (int dx = gfx::ToDevice(124, Scale); dx < gfx::ToDevice(125, Scale); ++dx)
        ASSERT_EQ(device.At(dx, dy), device.At(gfx::ToDevice(124, Scale), gfx::ToDevice(y, Scale)))
            << "device pixel " << dx << ", " << dy;

  // The text is drawn by the system at the device size, not enlarged: its
  // ink is as many times taller as the scale says, and not made of whole
  // blocks of device pixels per logical one.
  const DemoImage plain = Shot("BRIX_WINDOWS_DEMO", 120);
  ASSERT_EQ(plain.Width, kClientWidth) << "the demo without the declaration is scaled";
  const InkRows small = InkIn(plain, kPanelText),
                large = InkIn(device, gfx::ToDevice(kPanelText, Scale));
  ASSERT_GT(small.bottom, small.top) << "no text in the demo's first panel";
  ASSERT_GT(large.bottom, large.top) << "no text in the first panel at the scale";
  const int expected = gfx::ToDevice(small.bottom - small.top, Scale);
  EXPECT_NEAR(large.bottom - large.top, expected, Scale / 60)
      << "ink rows at 1x: " << small.top << " to " << small.bottom;
  const RECT text = gfx::ToDevice(kPanelText, Scale);
  int split = 0;
  for (int y = kPanelText.top; y < kPanelText.bottom; ++y)
    for (int x = kPanelText.left; x < kPanelText.right; ++x) {
      const std::uint32_t first = device.At(gfx::ToDevice(x, Scale), gfx::ToDevice(y, Scale));
      for (int dy = gfx::ToDevice(y, Scale); dy < gfx::ToDevice(y + 1, Scale); ++dy)
        for (int dx = gfx::ToDevice(x, Scale); dx < gfx::ToDevice(x + 1, Scale); ++dx)
          split += device.At(dx, dy) != first;
    }
  EXPECT_GT(split, 0) << "the text in " << text.left << ", " << text.top
                      << " is the 1x text enlarged";
}

// The grip hands the drag to the system's sizing loop, which works in device
// pixels: the size dragged to is snapped to whole logical pixels (an odd
// device width at 2x gives way by one), and the smallest height is the
// bar's, in device pixels.
TEST_F(WineScale, TheGripsDragEndsOnWholeLogicalPixels) {
  auto demo = DemoWindow::Start(Setting("BRIX_WINDOWS_PER_MONITOR_DEMO"), kTitle, 30000,
                                {.Wrapper = {Setting("BRIX_WINE")}});
  ASSERT_TRUE(demo) << "no window titled \"" << kTitle << "\"";
  const auto drag = [](POINT from, POINT to) {
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                        " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + std::to_string(to.x) + " " +
                        std::to_string(to.y) + " sleep 0.3 mouseup 1"));
  };
  const auto shown = [&] {
    const DemoImage device = demo->Capture();
    const SIZE logical = gfx::LogicalSize({device.Width, device.Height}, Scale);
    return std::pair{device, logical};
  };
  const RECT before = demo->Geometry();
  ASSERT_EQ(before.right - before.left, gfx::ToDevice(kClientWidth, Scale));
  const POINT grip = demochecks::GripPoint(before);
  drag(grip, {grip.x + 101, grip.y + 61});
  const SIZE dragged = gfx::DeviceSize(
      gfx::LogicalSize({before.right - before.left + 101, before.bottom - before.top + 61}, Scale),
      Scale);
  EXPECT_TRUE(PollUntil(5000,
                        [&] {
                          const RECT now = demo->Geometry();
                          return now.right - now.left == dragged.cx &&
                                 now.bottom - now.top == dragged.cy;
                        }))
      << "client area " << demo->Geometry().right - demo->Geometry().left << " x "
      << demo->Geometry().bottom - demo->Geometry().top << ", not " << dragged.cx << " x "
      << dragged.cy;
  PollUntil(3000, [&] {
    const auto [device, logical] = shown();
    return GripDrawnInCorner(Sampled{device, Scale, int(logical.cx), int(logical.cy)});
  });
  {
    const auto [device, logical] = shown();
    ExpectStatusBarDrawn(Sampled{device, Scale, int(logical.cx), int(logical.cy)});
  }

  const RECT now = demo->Geometry();
  drag(demochecks::GripPoint(now), {demochecks::GripPoint(now).x, 0});
  EXPECT_TRUE(PollUntil(5000,
                        [&] {
                          const RECT r = demo->Geometry();
                          return r.bottom - r.top == gfx::ToDevice(kBarHeight, Scale);
                        }))
      << "client height " << demo->Geometry().bottom - demo->Geometry().top;
  PollUntil(3000, [&] {
    const auto [device, logical] = shown();
    return GripDrawnInCorner(Sampled{device, Scale, int(logical.cx), int(logical.cy)});
  });
  const auto [device, logical] = shown();
  ExpectStatusBarDrawn(Sampled{device, Scale, int(logical.cx), int(logical.cy)});
}

}  // namespace

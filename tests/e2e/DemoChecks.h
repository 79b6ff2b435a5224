// Checks of the running demo that its end-to-end tests share, whatever shows
// its window (X11 directly, or Wine for the Windows build).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DemoPixels.h"
#include "DemoWindow.h"

namespace demochecks {

using namespace demopixels;

// Where the size grip is pressed: a dot of it, inside the client area's corner.
inline POINT GripPoint(const RECT& Client) { return {Client.right - 6, Client.bottom - 6}; }

// The clock's text and the progress bar both change within TimeoutMs, and the
// bar grows (it starts at 35, seven ticks from wrapping round).
inline void ExpectClockAndProgressMove(DemoWindow& Demo, int TimeoutMs) {
  const DemoImage first = Demo.Capture();
  const std::vector<std::uint32_t> clock = ClockPixels(first);
  const int filled = FilledPixels(first);
  EXPECT_GT(filled, 0) << "the bar shows its first step at once";
  DemoImage later;
  EXPECT_TRUE(PollUntil(TimeoutMs, [&] {
    later = Demo.Capture();
    return ClockPixels(later) != clock && FilledPixels(later) != filled;
  })) << "neither the clock nor the bar changed";
  EXPECT_GT(FilledPixels(later), filled);
}

// Drags the grip (Drag presses at the first point and lets go at the second,
// screen coordinates) 100 pixels right and 60 down: the client area grows by
// exactly that. Then far above the window: the height stops where the bar
// alone is left, and the top stays. The bar is drawn whole each time.
inline void ExpectGripDragResizes(DemoWindow& Demo, const std::function<void(POINT, POINT)>& Drag) {
  const auto height = [](const RECT& r) { return r.bottom - r.top; };
  const RECT before = Demo.Geometry();
  Drag(GripPoint(before), {GripPoint(before).x + 100, GripPoint(before).y + 60});
  const RECT grown{before.left, before.top, before.right + 100, before.bottom + 60};
  EXPECT_TRUE(PollUntil(5000, [&] { return Demo.Geometry() == grown; }))
      << "client area ends at (" << Demo.Geometry().right << ", " << Demo.Geometry().bottom << ")";
  PollUntil(3000, [&] { return GripDrawnInCorner(Demo.Capture()); });
  ExpectStatusBarDrawn(Demo.Capture());

  const RECT now = Demo.Geometry();
  Drag(GripPoint(now), {GripPoint(now).x, 0});
  EXPECT_TRUE(PollUntil(5000, [&] { return height(Demo.Geometry()) == kBarHeight; }))
      << "client height " << height(Demo.Geometry());
  EXPECT_EQ(Demo.Geometry().top, before.top);
  PollUntil(3000, [&] { return GripDrawnInCorner(Demo.Capture()); });
  ExpectStatusBarDrawn(Demo.Capture());
}

}  // namespace demochecks

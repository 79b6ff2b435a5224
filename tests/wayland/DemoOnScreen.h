// Where the demo's client area is on a compositor's screenshot, found by
// its pixels, for compositors that keep no window list to ask.
#pragma once

#include <optional>

#include "DemoPixels.h"
#include "WaylandBed.h"

namespace wltest {

// Where weston keeps no window list to ask, the client area is found by its
// pixels. The bar's top line is the longest run of its colour; the form
// above it is plain up to the frame.
inline std::optional<Box> FindClient(const Image& Screen) {
  if (Screen.Width == 0) return std::nullopt;
  Box best;
  int bestRun = 0, barTop = -1;
  for (int y = 0; y + demopixels::kBarHeight <= Screen.Height; ++y)
    for (int x = 0; x < Screen.Width;) {
      int end = x;
      while (end < Screen.Width && demopixels::IsNear(Screen.At(end, y), demopixels::kTopLine, 0))
        ++end;
      if (end - x > bestRun && x + 124 < Screen.Width &&
          demopixels::IsNear(Screen.At(x + 124, y + 1), demopixels::kRow1, 0) &&
          demopixels::IsNear(Screen.At(x + 124, y + demopixels::kBarHeight - 1), demopixels::kRow21,
                             0)) {
        bestRun = end - x;
        best.X = x;
        barTop = y;
      }
      x = end + 1;
    }
  if (bestRun < 130 || barTop < 1) return std::nullopt;
  best.Width = bestRun;
  const std::uint32_t form = Screen.At(best.X + 10, barTop - 1);
  int top = barTop;
  while (top > 0 && Screen.At(best.X + 10, top - 1) == form) --top;
  best.Y = top;
  best.Height = barTop + demopixels::kBarHeight - top;
  return best;
}

// The first pixel of every Factor x Factor block: a screenshot of an output
// at a whole scale, in its logical pixels (a window there starts at a
// block's first pixel, its logical place times the scale).
inline Image EveryNth(const Image& Screen, int Factor) {
  Image small{Screen.Width / Factor, Screen.Height / Factor, {}};
  small.Pixels.reserve(std::size_t(small.Width) * small.Height);
  for (int y = 0; y < small.Height; ++y)
    for (int x = 0; x < small.Width; ++x) small.Pixels.push_back(Screen.At(x * Factor, y * Factor));
  return small;
}

}  // namespace wltest

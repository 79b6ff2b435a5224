// What the popup tests look for in a screenshot: the probe's colours, and
// the boxes of a colour, a frame, text and a menu's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WaylandBed.h"

namespace popuptest {

using wltest::Box;
using wltest::Image;

// A point of the screen.
struct Point {
  int x = 0, y = 0;
};

constexpr std::uint32_t kInfoBk = 0xFFFFE1;     // a hint's background (clInfoBk)
constexpr std::uint32_t kHintFrame = 0x646464;  // its frame
constexpr std::uint32_t kMenu = 0xF0F0F0;       // a menu's background (clMenu)
constexpr std::uint32_t kForm = 0x004080;       // the probe's form
constexpr std::uint32_t kControl = 0x008000;    // and its control
constexpr std::size_t kItemRows = 4;            // the menu's items: First, Second, Third, More

// The smallest box around the pixels of Colour within Area; nothing when
// there are none.
std::optional<Box> BoundsOf(const Image& Screen, std::uint32_t Colour, const Box& Area);
// The box around the pixels of Colour joined to the first one within Seed
// (side by side or one above the other): one surface's background, whatever
// else of that colour the screen shows; nothing when Seed has none.
std::optional<Box> RegionAt(const Image& Screen, std::uint32_t Colour, const Box& Seed);
// The share of the pixels on B's edge that have Colour.
double EdgeShare(const Image& Screen, const Box& B, std::uint32_t Colour);
// The pixels in B dark in every channel (text).
int DarkPixels(const Image& Screen, const Box& B);
// The bands of rows inside a menu that hold more than its background: its
// items' text (or a highlighted item), top to bottom.
std::vector<Box> ItemBands(const Image& Screen, const Box& Menu);
// The lines of a text.
std::vector<std::string> Lines(const std::string& Text);

}  // namespace popuptest

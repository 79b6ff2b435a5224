/*
 * Reduces a screenshot's pixels to boxes, counts and shares that a test can compare. The two
 * colour searches clip their area to the image and compare exact values; the box they return can
 * then be passed to the edge, dark-pixel and row measures, which read it as given, unclipped.
 * Nothing is kept between calls.
 */
#include "PopupPixels.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace popuptest {

namespace {

// An area wholly off the screen gets width or height 0, so the callers' loops don't run. X -5 with
// width 20 becomes X 0 with width 15.
Box Clip(const Box& B, const Image& Screen) {
  const int x = std::max(0, B.X), y = std::max(0, B.Y);
  return {x, y, std::max(0, std::min(B.X + B.Width, Screen.Width) - x),
          std::max(0, std::min(B.Y + B.Height, Screen.Height) - y)};
}

// The limit is strict: kForm (blue 0x80) isn't dark, but kHintFrame (0x64 throughout) is.
bool IsDark(std::uint32_t Pixel) {
  return (Pixel >> 16 & 0xFF) < 0x80 && (Pixel >> 8 & 0xFF) < 0x80 && (Pixel & 0xFF) < 0x80;
}

}  // namespace

std::optional<Box> BoundsOf(const Image& Screen, std::uint32_t Colour, const Box& Area) {
  const Box a = Clip(Area, Screen);
  // Starts inside out, so the first match sets all four sides; right stays -1 when nothing
  // matches.
  int left = a.X + a.Width, top = a.Y + a.Height, right = -1, bottom = -1;
  for (int y = a.Y; y < a.Y + a.Height; ++y)
    for (int x = a.X; x < a.X + a.Width; ++x)
      if (Screen.At(x, y) == Colour) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
  if (right < 0) return std::nullopt;
  return Box{left, top, right - left + 1, bottom - top + 1};
}

std::optional<Box> RegionAt(const Image& Screen, std::uint32_t Colour, const Box& Seed) {
  const Box a = Clip(Seed, Screen);
  std::vector<std::pair<int, int>> todo;
  for (int y = a.Y; y < a.Y + a.Height && todo.empty(); ++y)
    for (int x = a.X; x < a.X + a.Width && todo.empty(); ++x)
      if (Screen.At(x, y) == Colour) todo.push_back({x, y});
  if (todo.empty()) return std::nullopt;
  std::vector<bool> seen(Screen.Pixels.size());
  int left = Screen.Width, top = Screen.Height, right = -1, bottom = -1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    // Neighbours are pushed unchecked, so this must come before the index is computed.
    if (x < 0 || y < 0 || x >= Screen.Width || y >= Screen.Height) continue;
    const std::size_t i = std::size_t(y) * Screen.Width + x;
    if (seen[i] || Screen.Pixels[i] != Colour) continue;
    seen[i] = true;
    left = std::min(left, x), top = std::min(top, y);
    right = std::max(right, x), bottom = std::max(bottom, y);
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return Box{left, top, right - left + 1, bottom - top + 1};
}

double EdgeShare(const Image& Screen, const Box& B, std::uint32_t Colour) {
  int match = 0, count = 0;
  for (int x = B.X; x < B.X + B.Width; ++x)
    for (int y : {B.Y, B.Y + B.Height - 1}) ++count, match += Screen.At(x, y) == Colour;
  // Skips the corners, which the rows above already counted: a 10 x 5 box gives 20 + 6 pixels.
  for (int y = B.Y + 1; y < B.Y + B.Height - 1; ++y)
    for (int x : {B.X, B.X + B.Width - 1}) ++count, match += Screen.At(x, y) == Colour;
  return count ? double(match) / count : 0.0;
}

int DarkPixels(const Image& Screen, const Box& B) {
  int n = 0;
  for (int y = B.Y; y < B.Y + B.Height; ++y)
    for (int x = B.X; x < B.X + B.Width; ++x) n += IsDark(Screen.At(x, y));
  return n;
}

std::vector<Box> ItemBands(const Image& Screen, const Box& Menu) {
  std::vector<Box> bands;
  bool inBand = false;
  for (int y = Menu.Y + 2; y < Menu.Y + Menu.Height - 2; ++y) {
    bool content = false;
    for (int x = Menu.X + 2; x < Menu.X + Menu.Width - 2 && !content; ++x)
      content = Screen.At(x, y) != kMenu;
    if (content && !inBand) bands.push_back({Menu.X, y, Menu.Width, 0});
    if (content) ++bands.back().Height;
    inBand = content;
  }
  // Drops runs of one or two rows, too thin for an item.
  std::erase_if(bands, [](const Box& b) { return b.Height < 3; });
  return bands;
}

// A final newline adds no empty line, but blank lines in between are kept.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace popuptest

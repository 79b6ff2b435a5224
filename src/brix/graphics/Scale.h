/// @file
/// Logical and device pixels. Programs, window definitions, layout and events
/// are in logical pixels of 96 per inch; a window's back buffer is in device
/// pixels, as many per logical pixel as its device scale says. The scale is
/// an integer in 120ths of a logical pixel (120 is 1x, 150 1.25x, 180 1.5x,
/// 240 2x, 360 3x), so every conversion is exact integer arithmetic.
///
/// The rounding rule: a logical coordinate x lands on device coordinate
/// floor((x * scale + 60) / 120), that is the nearest device pixel edge,
/// halves rounding up, for negative coordinates as for positive ones.
/// Rectangles are converted edge by edge, never by origin and size, so
/// rectangles that share an edge in logical pixels share it in device pixels:
/// they tile the device without gaps or overlaps. Logical pixel x thus
/// covers the device pixels from ToDevice(x) up to ToDevice(x + 1). A device
/// position (a pointer) goes back to the logical pixel that covers it,
/// floor((d * 120 + 59) / scale): the inverse of the rule above, so a pointer
/// lands on the control drawn under it. At whole scales and at 1.5x this is
/// floor(d * 120 / scale); at 1.25x it differs where a logical pixel's edge
/// was rounded down.
#pragma once

#include <cstdint>

#include <brix/base/WinTypes.h>

namespace gfx {

/// The device scale of 1x, in 120ths.
inline constexpr int kScale1 = 120;

namespace detail {
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
}  // namespace detail

/// The device coordinate of logical coordinate `logical` at `scale120`
/// (the nearest device pixel edge, halves up).
constexpr int ToDevice(int logical, int scale120) {
  if (scale120 == kScale1) return logical;
  return int(detail::FloorDiv(std::int64_t(logical) * scale120 + kScale1 / 2, kScale1));
}

/// The logical pixel whose device pixels (by ToDevice) hold device pixel
/// `device` at `scale120`: for pointer positions, so every device pixel of a
/// logical pixel maps back to it.
constexpr int ToLogical(int device, int scale120) {
  if (scale120 == kScale1 || scale120 <= 0) return device;
  return int(detail::FloorDiv(std::int64_t(device) * kScale1 + kScale1 / 2 - 1, scale120));
}

/// A logical point's device position (ToDevice of each coordinate).
constexpr POINT ToDevice(POINT logical, int scale120) {
  return {ToDevice(logical.x, scale120), ToDevice(logical.y, scale120)};
}

/// The logical pixel holding a device position (ToLogical of each coordinate).
constexpr POINT ToLogical(POINT device, int scale120) {
  return {ToLogical(device.x, scale120), ToLogical(device.y, scale120)};
}

/// The device pixels a logical rectangle covers: each edge by ToDevice.
constexpr RECT ToDevice(const RECT& logical, int scale120) {
  return {ToDevice(logical.left, scale120), ToDevice(logical.top, scale120),
          ToDevice(logical.right, scale120), ToDevice(logical.bottom, scale120)};
}

/// The logical pixels that cover the device pixels of `device` (a damaged
/// area to repaint): each one that covers any of them. ToLogical(ToDevice(r))
/// is r again at every scale of 1x and above.
constexpr RECT ToLogical(const RECT& device, int scale120) {
  if (scale120 == kScale1 || scale120 <= 0) return device;
  if (device.right <= device.left || device.bottom <= device.top) return {};
  return {ToLogical(device.left, scale120), ToLogical(device.top, scale120),
          ToLogical(device.right - 1, scale120) + 1, ToLogical(device.bottom - 1, scale120) + 1};
}

/// The device size of a surface of logical size `logical` (a back buffer):
/// where its right and bottom edges land.
constexpr SIZE DeviceSize(SIZE logical, int scale120) {
  return {ToDevice(logical.cx, scale120), ToDevice(logical.cy, scale120)};
}

/// The logical size a device surface holds whole: its logical pixels that
/// lie completely inside it (the logical size again for a DeviceSize).
constexpr SIZE LogicalSize(SIZE device, int scale120) {
  return {ToLogical(device.cx, scale120), ToLogical(device.cy, scale120)};
}

}  // namespace gfx

/// @file
/// How much memory a buffer that follows a window's size keeps.
#pragma once

#include <cstddef>

namespace win {

/// The capacity, in pixels or bytes, that a buffer holding `held` should have
/// to store `needed`. The first (`held` 0) is `needed` itself: most windows
/// keep their first size, and every page of the slack would be one more to
/// fault in before the first frame. Then it stays as it is while `needed`
/// fits and is at least a quarter of it; otherwise it becomes `needed` and a
/// quarter more. A drag of
/// the window's edge, a few pixels at a step, thus reallocates about once for
/// every quarter the area grows, and a window that shrinks to a small part of
/// its largest size gives the memory back.
constexpr std::size_t BufferCapacity(std::size_t held, std::size_t needed) {
  if (held == 0) return needed;
  if (needed <= held && needed >= held / 4 && needed > 0) return held;
  return needed + needed / 4;
}

}  // namespace win

// The pointer's shapes: the user's cursor theme (XCURSOR_THEME,
// XCURSOR_SIZE), or libwayland-cursor's built-in shapes without one, shown
// on a surface of their own.
#pragma once

#include <cstdint>

#include <brix/windows/Display.h>

struct wl_compositor;
struct wl_cursor;
struct wl_cursor_theme;
struct wl_pointer;
struct wl_shm;
struct wl_surface;

namespace win {

class WaylandCursors {
 public:
  WaylandCursors(wl_compositor* compositor, wl_shm* shm);
  ~WaylandCursors();
  WaylandCursors(const WaylandCursors&) = delete;
  WaylandCursors& operator=(const WaylandCursors&) = delete;

  // Shows shape as the pointer's image; enterSerial is that of the pointer's
  // entry into the surface under it.
  void Show(wl_pointer* pointer, std::uint32_t enterSerial, CursorKind shape);

 private:
  wl_cursor* Find(CursorKind shape) const;

  wl_cursor_theme* FTheme = nullptr;
  wl_surface* FSurface = nullptr;
};

}  // namespace win

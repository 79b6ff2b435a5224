/*
 * Turns a CursorKind into the pointer's image: Find looks up a cursor by name, and Show attaches
 * its first image to one surface reused between shapes. When the theme, cursor or image buffer is
 * missing, Show returns early and the pointer keeps what it had.
 */
#include <brix/windows/wayland/WaylandCursors.h>

#include <cstdlib>

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <brix/windows/CursorNames.h>

namespace win {

namespace {

// Without a theme, libwayland-cursor has a few shapes of its own, under
// the old X cursor font names: the nearest of them to a shape whose theme
// names it lacks.
const char* BuiltInName(CursorKind shape) {
  switch (shape) {
    case CursorKind::SizeWE:
      return "right_side";
    case CursorKind::SizeNS:
      return "bottom_side";
    case CursorKind::Hand:
      return "hand1";
    case CursorKind::AppStarting:
      return "watch";
    default:
      return "left_ptr";
  }
}

int ThemeSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  // An unset, zero, negative or non-numeric size gives 24; atoi turns "abc" into 0.
  return size && std::atoi(size) > 0 ? std::atoi(size) : 24;
}

}  // namespace

WaylandCursors::WaylandCursors(wl_compositor* compositor, wl_shm* shm)
    : FTheme(wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize(), shm)),
      FSurface(wl_compositor_create_surface(compositor)) {}

WaylandCursors::~WaylandCursors() {
  if (FSurface) wl_surface_destroy(FSurface);
  if (FTheme) wl_cursor_theme_destroy(FTheme);
}

wl_cursor* WaylandCursors::Find(CursorKind shape) const {
  // Theme names are tried in list order, then the nearest built-in shape, then the plain arrow;
  // the result is null if none exists.
  for (const char* name : CursorThemeNames(shape))
    if (wl_cursor* cursor = wl_cursor_theme_get_cursor(FTheme, name)) return cursor;
  if (wl_cursor* cursor = wl_cursor_theme_get_cursor(FTheme, BuiltInName(shape))) return cursor;
  return wl_cursor_theme_get_cursor(FTheme, "left_ptr");
}

void WaylandCursors::Show(wl_pointer* pointer, std::uint32_t enterSerial, CursorKind shape) {
  if (!FTheme) return;
  wl_cursor* cursor = Find(shape);
  if (!cursor || cursor->image_count == 0) return;
  wl_cursor_image* image = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(image);
  if (!buffer) return;
  // The compositor ignores this request when the serial is not that of the latest entry.
  wl_pointer_set_cursor(pointer, enterSerial, FSurface, std::int32_t(image->hotspot_x),
                        std::int32_t(image->hotspot_y));
  // The buffer belongs to the theme, so it is not destroyed here; the new image shows with the
  // commit.
  wl_surface_attach(FSurface, buffer, 0, 0);
  wl_surface_damage_buffer(FSurface, 0, 0, std::int32_t(image->width), std::int32_t(image->height));
  wl_surface_commit(FSurface);
}

}  // namespace win

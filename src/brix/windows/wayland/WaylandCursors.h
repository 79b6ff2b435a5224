// The pointer's shapes from the user's cursor theme (XCURSOR_THEME,
// XCURSOR_SIZE; the "default" theme without one), shown on a surface of
// their own. Nothing is read before the pointer first needs a shape: each
// shape is loaded from the theme by name (libXcursor's
// XcursorLibraryLoadImages) the first time it is shown, and kept.
#pragma once

#include <cstdint>
#include <map>

#include <brix/windows/Display.h>

struct wl_buffer;
struct wl_compositor;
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
  // entry into the surface under it. A shape the theme lacks (under all of
  // its names and the older X cursor font's) leaves the image as it was.
  void Show(wl_pointer* pointer, std::uint32_t enterSerial, CursorKind shape);

 private:
  // A loaded shape: its first image in a buffer of the compositor's.
  struct Image {
    wl_buffer* buffer = nullptr;  // null: the theme has no such shape
    std::int32_t width = 0, height = 0, hotX = 0, hotY = 0;
  };
  const Image& Load(CursorKind shape);

  wl_compositor* FCompositor;
  wl_shm* FShm;
  wl_surface* FSurface = nullptr;
  std::map<CursorKind, Image> FImages;
};

}  // namespace win

#include <brix/windows/wayland/WaylandCursors.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <X11/Xcursor/Xcursor.h>
#include <wayland-client.h>

#include <brix/windows/CursorNames.h>

namespace win {

namespace {

// The old X cursor font's name of a shape: themes still carry these, and
// they are the last names tried.
const char* OldName(CursorKind shape) {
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

// The first image of the theme's cursor under name, or null.
XcursorImages* LoadByName(const char* name) {
  return XcursorLibraryLoadImages(name, std::getenv("XCURSOR_THEME"), ThemeSize());
}

}  // namespace

WaylandCursors::WaylandCursors(wl_compositor* compositor, wl_shm* shm)
    : FCompositor(compositor), FShm(shm) {}

WaylandCursors::~WaylandCursors() {
  for (auto& [shape, image] : FImages)
    if (image.buffer) wl_buffer_destroy(image.buffer);
  if (FSurface) wl_surface_destroy(FSurface);
}

// Looks the shape up under its names, best first, then under the old X
// cursor font's; the pixels go into a buffer the compositor keeps (our
// mapping is dropped at once: the shape never changes).
const WaylandCursors::Image& WaylandCursors::Load(CursorKind shape) {
  if (auto it = FImages.find(shape); it != FImages.end()) return it->second;
  Image& image = FImages[shape];
  XcursorImages* images = nullptr;
  for (const char* name : CursorThemeNames(shape))
    if ((images = LoadByName(name))) break;
  if (!images) images = LoadByName(OldName(shape));
  if (!images) return image;
  const XcursorImage* first = images->nimage > 0 ? images->images[0] : nullptr;
  const std::size_t bytes = first ? std::size_t(first->width) * first->height * 4 : 0;
  const int fd = bytes ? memfd_create("brix-cursor", MFD_CLOEXEC) : -1;
  void* data = fd >= 0 && ftruncate(fd, off_t(bytes)) == 0
                   ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                   : MAP_FAILED;
  if (data != MAP_FAILED) {
    // Xcursor's pixels are premultiplied ARGB, as wl_shm's ARGB8888.
    std::memcpy(data, first->pixels, bytes);
    munmap(data, bytes);
    image.width = std::int32_t(first->width);
    image.height = std::int32_t(first->height);
    image.hotX = std::int32_t(first->xhot);
    image.hotY = std::int32_t(first->yhot);
    wl_shm_pool* pool = wl_shm_create_pool(FShm, fd, std::int32_t(bytes));
    image.buffer = wl_shm_pool_create_buffer(pool, 0, image.width, image.height, image.width * 4,
                                             WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
  }
  if (fd >= 0) close(fd);
  XcursorImagesDestroy(images);
  return image;
}

void WaylandCursors::Show(wl_pointer* pointer, std::uint32_t enterSerial, CursorKind shape) {
  const Image& image = Load(shape);
  if (!image.buffer) return;
  if (!FSurface) FSurface = wl_compositor_create_surface(FCompositor);
  wl_pointer_set_cursor(pointer, enterSerial, FSurface, image.hotX, image.hotY);
  wl_surface_attach(FSurface, image.buffer, 0, 0);
  wl_surface_damage_buffer(FSurface, 0, 0, image.width, image.height);
  wl_surface_commit(FSurface);
}

}  // namespace win

#include <brix/windows/wayland/WaylandBuffer.h>

#include <errno.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include <wayland-client.h>

#include <brix/base/SysUtils.h>

namespace win {

namespace {

// The memory of a buffer: a file only the compositor and we share.
int SharedFile(std::size_t bytes, int width, int height) {
  int fd = memfd_create("brix-buffer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(bytes)) < 0) {
    if (fd >= 0) close(fd);
    throw EOSError(
        Format("Cannot allocate a %d x %d window buffer: %s", width, height, std::strerror(errno)));
  }
  return fd;
}

}  // namespace

WaylandBuffer::WaylandBuffer(wl_shm* shm, int width, int height, ReleaseHandler onRelease)
    : FBytes(std::size_t(width) * std::size_t(height) * 4),
      FWidth(width),
      FHeight(height),
      FOnRelease(std::move(onRelease)) {
  int fd = SharedFile(FBytes, width, height);
  // Every page is written by the first copy (the whole buffer is stale):
  // mapped in one go, rather than a fault for each.
  FData = mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
  if (FData == MAP_FAILED) {
    close(fd);
    throw EOSError(
        Format("Cannot map a %d x %d window buffer: %s", width, height, std::strerror(errno)));
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(FBytes));
  FBuffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  static constexpr wl_buffer_listener kListener{Released};
  wl_buffer_add_listener(FBuffer, &kListener, this);
  stale = {0, 0, width, height};
}

WaylandBuffer::~WaylandBuffer() {
  wl_buffer_destroy(FBuffer);
  munmap(FData, FBytes);
}

void WaylandBuffer::CopyFrom(const gfx::Surface& back, const RECT& r) {
  // Rows are packed without padding: with FWidth 100, y 2 and left 10 start at pixel 210, byte
  // 840.
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(static_cast<std::uint32_t*>(FData) + std::size_t(y) * FWidth + r.left,
                back.Row(y) + r.left, std::size_t(r.Width()) * 4);
}

void WaylandBuffer::Released(void* data, wl_buffer*) {
  auto* b = static_cast<WaylandBuffer*>(data);
  // Cleared before the handler runs, as that may destroy the buffer; b is not touched afterwards.
  b->busy = false;
  b->FOnRelease(*b);
}

}  // namespace win

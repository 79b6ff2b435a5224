// One wl_shm buffer of XRGB pixels with its memory, freed with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <brix/base/WinTypes.h>
#include <brix/graphics/Surface.h>

struct wl_buffer;
struct wl_shm;

namespace win {

class WaylandBuffer {
 public:
  using ReleaseHandler = std::function<void(WaylandBuffer&)>;

  // Throws EOSError when the memory cannot be had. onRelease runs when the
  // compositor gives the buffer back; it may destroy the buffer.
  WaylandBuffer(wl_shm* shm, int width, int height, ReleaseHandler onRelease);
  ~WaylandBuffer();
  WaylandBuffer(const WaylandBuffer&) = delete;
  WaylandBuffer& operator=(const WaylandBuffer&) = delete;

  wl_buffer* Handle() const { return FBuffer; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Fits(int width, int height) const { return FWidth == width && FHeight == height; }

  // Copies rect (within both) from the back buffer, of the same size.
  void CopyFrom(const gfx::Surface& back, const RECT& rect);

  bool busy = false;    // held by the compositor until it releases it
  bool orphan = false;  // of an old size: destroyed once released
  RECT stale;           // what changed in the back buffer since this copy

 private:
  static void Released(void* data, wl_buffer* buffer);

  wl_buffer* FBuffer = nullptr;
  void* FData = nullptr;
  std::size_t FBytes = 0;
  int FWidth, FHeight;
  ReleaseHandler FOnRelease;
};

}  // namespace win

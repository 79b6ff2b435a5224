// Shows a surface's back buffer: copies what changed into a wl_shm buffer
// the compositor does not hold, and commits at most once per frame callback
// (a present while a frame is pending goes into the waiting copy). Each
// commit carries the scale of its buffer: wl_surface.set_buffer_scale for a
// whole scale, or a viewport whose destination is the logical size for a
// fractional one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <brix/base/WinTypes.h>
#include <brix/graphics/Surface.h>
#include <brix/windows/wayland/WaylandBuffer.h>

struct wl_callback;
struct wl_shm;
struct wl_surface;
struct wp_viewport;

namespace win {

class WaylandPresenter {
 public:
  struct Handlers {
    std::function<void()> flush;  // sends the requests made to the compositor
    // A rectangle presented while every buffer was held, to present again
    // now that one came back.
    std::function<void(const RECT&)> presentAgain;
  };

  // How a buffer is shown: its pixels per logical pixel (buffer scale) and,
  // with a viewport, the logical size it fills instead (buffer scale 1).
  struct Frame {
    int bufferScale = 1;
    SIZE destination{};  // with a viewport only
  };

  // viewport: the surface's, null when the compositor has none to offer.
  WaylandPresenter(wl_surface* surface, wl_shm* shm, wp_viewport* viewport, Handlers handlers);
  ~WaylandPresenter();
  WaylandPresenter(const WaylandPresenter&) = delete;
  WaylandPresenter& operator=(const WaylandPresenter&) = delete;

  // Copies rect of the back buffer (device pixels), to be shown as `frame`
  // says; commits it at once when the surface may show it (canCommit:
  // configured) and no frame is pending.
  void Put(const gfx::Surface& back, const RECT& rect, const Frame& frame, bool canCommit);
  // Commits the waiting copy unless a frame is pending; false when it did not.
  bool CommitWaiting();
  bool HasWaiting() const { return FReady != nullptr; }
  // The surface changed size: the waiting copy has the old one.
  void DropWaiting() { FReady = nullptr; }
  // The surface is no longer shown: nothing waits, and every buffer is
  // copied in full when it shows again.
  void Stop();

 private:
  static void FrameDone(void* data, wl_callback* callback, std::uint32_t);
  WaylandBuffer* FreeBuffer(int width, int height);
  void DropReleasedOrphans();
  void Commit();
  void OnRelease(WaylandBuffer& released);

  wl_surface* FSurface;
  wl_shm* FShm;
  wp_viewport* FViewport;
  Frame FReadyFrame;        // how the waiting copy is shown
  Frame FCommitted;         // what the surface has now (a new one: scale 1)
  bool FAnyCommit = false;  // a viewport's destination was set
  Handlers FHandlers;
  wl_callback* FFrameCallback = nullptr;
  std::vector<std::unique_ptr<WaylandBuffer>> FBuffers;
  WaylandBuffer* FReady = nullptr;  // copied, waiting for the frame callback
  RECT FReadyDamage;
  RECT FMissed;  // presented while no buffer was free: shown again on release
};

}  // namespace win

/*
 * Copies the changed part of a back buffer into a shared-memory buffer and attaches it to the
 * surface, at most once per frame callback. Put picks or makes a buffer and leaves it in FReady;
 * Commit sends it at once, or FrameDone or CommitWaiting does so later. Because several buffers
 * take turns, each remembers in its stale rectangle what it missed while another one was drawn to.
 * When no buffer is free, the rectangle goes to FMissed, and OnRelease hands it back to be
 * presented again.
 */
#include <brix/windows/wayland/WaylandPresenter.h>

#include <algorithm>

#include <wayland-client.h>

#include "viewporter-client-protocol.h"

namespace win {

namespace {

// Buffers a surface keeps at most; a present finding them all held by the
// compositor is shown again once one comes back.
constexpr std::size_t kMaxBuffers = 3;

RECT Unite(const RECT& a, const RECT& b) {
  // An empty rectangle must not take part in the min and max: {0,0,0,0} with {10,10,20,20} would
  // otherwise grow to {0,0,20,20}.
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT Clip(const RECT& r, int width, int height) {
  RECT c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
         std::min(r.bottom, height)};
  return c.IsEmpty() ? RECT{} : c;
}

}  // namespace

WaylandPresenter::WaylandPresenter(wl_surface* surface, wl_shm* shm, wp_viewport* viewport,
                                   Handlers handlers)
    : FSurface(surface), FShm(shm), FViewport(viewport), FHandlers(std::move(handlers)) {}

WaylandPresenter::~WaylandPresenter() {
  if (FFrameCallback) wl_callback_destroy(FFrameCallback);
}

void WaylandPresenter::Put(const gfx::Surface& back, const RECT& rect, const Frame& frame,
                           bool canCommit) {
  int w = back.Width(), h = back.Height();
  RECT changed = Clip(rect, w, h);
  // The copy waiting for the frame callback takes this present too; else a
  // buffer the compositor does not hold.
  WaylandBuffer* b = FReady && FReady->Fits(w, h) ? FReady : nullptr;
  if (!b) {
    FReady = nullptr;
    FReadyDamage = {};
    b = FreeBuffer(w, h);
  }
  // Buffers the compositor holds are marked as well, since they come back with old pixels. This
  // runs even when no buffer was found, so the change is not lost to any of them.
  for (auto& other : FBuffers)
    if (other.get() != b) other->stale = Unite(other->stale, changed);
  if (!b) {
    FMissed = Unite(FMissed, changed);
    return;
  }
  // The union is a bounding box: stale {0,0,10,10} and changed {50,50,60,60} copy {0,0,60,60}. The
  // extra pixels do no harm, as they come from the current back buffer.
  RECT copy = Clip(Unite(b->stale, changed), w, h);
  b->CopyFrom(back, copy);
  b->stale = {};
  FReadyDamage = Unite(FReadyDamage, copy);
  FReady = b;
  FReadyFrame = frame;
  if (canCommit && !FFrameCallback) Commit();
}

bool WaylandPresenter::CommitWaiting() {
  if (!FReady || FFrameCallback) return false;
  Commit();
  return true;
}

void WaylandPresenter::Stop() {
  if (FFrameCallback) wl_callback_destroy(FFrameCallback);
  FFrameCallback = nullptr;
  FReady = nullptr;
  for (auto& b : FBuffers) b->stale = {0, 0, b->Width(), b->Height()};
}

// Buffers of another size go: now if the compositor has none of them, once
// it releases them otherwise.
WaylandBuffer* WaylandPresenter::FreeBuffer(int width, int height) {
  // FReady must be null here: the buffer it points to is not busy, so it could be erased or handed
  // out a second time.
  DropReleasedOrphans();
  for (auto& b : FBuffers)
    if (!b->Fits(width, height)) b->orphan = true;
  DropReleasedOrphans();
  for (auto& b : FBuffers)
    if (!b->busy && !b->orphan) return b.get();
  // Orphans still held by the compositor do not count, so during a resize FBuffers can be longer
  // than kMaxBuffers.
  auto live = std::count_if(FBuffers.begin(), FBuffers.end(),
                            [](const std::unique_ptr<WaylandBuffer>& b) { return !b->orphan; });
  if (std::size_t(live) >= kMaxBuffers) return nullptr;
  FBuffers.push_back(std::make_unique<WaylandBuffer>(FShm, width, height,
                                                     [this](WaylandBuffer& b) { OnRelease(b); }));
  return FBuffers.back().get();
}

void WaylandPresenter::DropReleasedOrphans() {
  std::erase_if(FBuffers,
                [](const std::unique_ptr<WaylandBuffer>& b) { return !b->busy && b->orphan; });
}

void WaylandPresenter::Commit() {
  WaylandBuffer* b = FReady;
  if (!b) return;
  FReady = nullptr;
  wl_surface_attach(FSurface, b->Handle(), 0, 0);
  // Double-buffered like the buffer: the scale goes with it.
  const Frame& f = FReadyFrame;
  if (f.bufferScale != FCommitted.bufferScale) wl_surface_set_buffer_scale(FSurface, f.bufferScale);
  if (FViewport && (!FAnyCommit || f.destination.cx != FCommitted.destination.cx ||
                    f.destination.cy != FCommitted.destination.cy))
    wp_viewport_set_destination(FViewport, f.destination.cx, f.destination.cy);
  FCommitted = f;
  FAnyCommit = true;
  const RECT& d = FReadyDamage;
  if (!d.IsEmpty()) wl_surface_damage_buffer(FSurface, d.left, d.top, d.Width(), d.Height());
  FReadyDamage = {};
  static constexpr wl_callback_listener kFrame{FrameDone};
  // The frame request has to precede wl_surface_commit to belong to this commit. While
  // FFrameCallback is set, Put and CommitWaiting hold back.
  FFrameCallback = wl_surface_frame(FSurface);
  wl_callback_add_listener(FFrameCallback, &kFrame, this);
  wl_surface_commit(FSurface);
  b->busy = true;
  FHandlers.flush();
}

void WaylandPresenter::FrameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto* p = static_cast<WaylandPresenter*>(data);
  wl_callback_destroy(callback);
  p->FFrameCallback = nullptr;
  if (p->FReady) p->Commit();
}

// Called by the buffer itself, which an orphan does not outlive.
void WaylandPresenter::OnRelease(WaylandBuffer& released) {
  // The erase destroys the buffer, so released must not be touched after it.
  if (released.orphan)
    std::erase_if(FBuffers,
                  [&](const std::unique_ptr<WaylandBuffer>& b) { return b.get() == &released; });
  if (!FMissed.IsEmpty()) {
    // Cleared before the call, because presenting again may end in Put, which records a new
    // FMissed if no buffer is free.
    RECT missed = FMissed;
    FMissed = {};
    FHandlers.presentAgain(missed);
  }
}

}  // namespace win

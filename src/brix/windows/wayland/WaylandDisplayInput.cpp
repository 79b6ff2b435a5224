// The display's input side: the connection's events and the loss of the
// compositor, the pointer's shape, and the interactive resize handed to the
// compositor.
#include <brix/windows/wayland/WaylandDisplay.h>

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>

#include <wayland-client.h>

#include <brix/windows/WinUser.h>

namespace win {

namespace {

// How long a resize handed to the compositor may take to start, and, where
// the compositor does not report its progress (libdecor's frames), how long
// it lasts after the last configure.
constexpr std::uint64_t kResizeGraceMs = 500;

}  // namespace

// The compositor is gone: nothing can be shown any more, so the program ends
// here, as it does when the X server goes (standard error may be a pipe
// nobody reads any more, hence SIGPIPE ignored for this last write).
// When the library failed for want of memory to take in the compositor's
// messages, that is what is said: the compositor may be fine.
void WaylandDisplay::Lost() {
  std::signal(SIGPIPE, SIG_IGN);
  std::fputs(wl_display_get_error(FDisplay) == ENOMEM
                 ? "Not enough memory to take in the Wayland compositor's messages; the program "
                   "ends.\n"
                 : "Lost the connection to the Wayland compositor; the program ends.\n",
             stderr);
  std::fflush(stderr);
  _exit(1);
}

// ---- the pointer ----

void WaylandDisplay::SetCursor(SurfaceId id, CursorKind shape) {
  Surface* s = Find(id);
  if (!s || s->cursor == shape) return;
  s->cursor = shape;
  if (FSeat && FSeat->PointerFocus() == id) {
    ApplyCursor();
    Flush();
  }
}

void WaylandDisplay::ApplyCursor() {
  Surface* s = FSeat ? Find(FSeat->PointerFocus()) : nullptr;
  if (!s || !FSeat->Pointer()) return;
  FCursors->Show(FSeat->Pointer(), FSeat->EnterSerial(), s->cursor);
}

bool WaylandDisplay::BeginSystemResize(SurfaceId id, int edge, POINT) {
  Surface* s = Find(id);
  if (!s || !s->role || edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT || !FSeat ||
      !FSeat->PressSerial() || !s->configured)
    return false;
  s->role->Resize(FSeat->Handle(), FSeat->PressSerial(), edge);
  // The compositor takes the pointer, and the button's release with it.
  FSeat->DropButtons();
  FResizeSurface = id;
  FResizeSeen = false;
  FResizeActivityMs = MonotonicMs();
  Flush();
  return true;
}

bool WaylandDisplay::PointerButtonDown() {
  if (FSeat && FSeat->ButtonsHeld()) return true;
  if (!FResizeSurface) return false;
  Surface* s = Find(FResizeSurface);
  if (s && s->resizing) return true;
  // Not started yet (or, without a resizing state to go by, still sending
  // configures): wait a while, then take it as over.
  if (!FResizeSeen && MonotonicMs() - FResizeActivityMs < kResizeGraceMs) return true;
  FResizeSurface = 0;
  return false;
}

void WaylandDisplay::TrackResize(Surface& s, bool resizing) {
  if (s.resizing != resizing) {
    s.resizing = resizing;
    if (resizing && FResizeSurface == s.id) FResizeSeen = true;
    if (!resizing && FResizeSurface == s.id && FResizeSeen) FResizeSurface = 0;
  }
  if (FResizeSurface == s.id) FResizeActivityMs = MonotonicMs();
}

// ---- events ----

void WaylandDisplay::Flush() {
  while (wl_display_flush(FDisplay) < 0) {
    if (errno != EAGAIN) Lost();
    pollfd pfd{wl_display_get_fd(FDisplay), POLLOUT, 0};
    if (poll(&pfd, 1, -1) < 0 && errno != EINTR) Lost();
  }
}

// Reads and handles what the compositor sent within timeoutMs; false when
// nothing came.
bool WaylandDisplay::Dispatch(int timeoutMs) {
  while (wl_display_prepare_read(FDisplay) != 0)
    if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
  if (!FEvents.empty()) {
    wl_display_cancel_read(FDisplay);
    return true;
  }
  Flush();
  pollfd pfd{wl_display_get_fd(FDisplay), POLLIN, 0};
  int n = poll(&pfd, 1, timeoutMs);
  if (n <= 0) {
    wl_display_cancel_read(FDisplay);
    if (n < 0 && errno != EINTR) Lost();
    return false;
  }
  if (pfd.revents & (POLLERR | POLLHUP) && !(pfd.revents & POLLIN)) {
    wl_display_cancel_read(FDisplay);
    Lost();
  }
  if (wl_display_read_events(FDisplay) < 0 || wl_display_dispatch_pending(FDisplay) < 0) Lost();
  return true;
}

bool WaylandDisplay::NextEvent(DisplayEvent& event, int timeoutMs) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  if (wl_display_dispatch_pending(FDisplay) < 0) Lost();
  for (;;) {
    if (FSeat) FSeat->Repeat(MonotonicMs());
    if (!FEvents.empty()) {
      event = FEvents.front();
      FEvents.pop_front();
      return true;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      wait = std::max(0, int(left.count()));
    }
    // A held key wakes the wait when its next repeat is due.
    if (const auto repeat = FSeat ? FSeat->NextRepeatMs() : std::nullopt) {
      const auto due = int(std::min<std::uint64_t>(*repeat - std::min(*repeat, MonotonicMs()),
                                                   std::uint64_t(INT32_MAX)));
      wait = wait < 0 ? due : std::min(wait, due);
    }
    Dispatch(wait);
    if (FEvents.empty() && timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
      return false;
  }
}

}  // namespace win

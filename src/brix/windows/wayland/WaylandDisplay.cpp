// The display's connection and its surfaces: their toplevel roles, size
// limits, show states, configures and scales (popups in
// WaylandDisplayPopups.cpp, events and the pointer in
// WaylandDisplayInput.cpp).
#include <brix/windows/wayland/WaylandDisplay.h>

#include <errno.h>
#include <poll.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <libdecor.h>
#include <wayland-client.h>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Scale.h>
#include <brix/windows/wayland/WaylandLibdecorToplevel.h>
#include <brix/windows/wayland/WaylandXdgToplevel.h>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace win {

namespace {

// The largest scale a surface is given, in 120ths: a compositor asking for
// more gets buffers of 4x, which it enlarges.
constexpr int kMaxScale = 480;

// How long the compositor has to answer the first exchange: past it, the
// program takes it for one that will never answer.
constexpr int kFirstAnswerMs = 2000;

enum class Answer { Done, Failed, Late };

// What the compositor sends handled until done is set, giving up at
// deadline.
Answer WaitFor(wl_display* display, const bool& done,
               std::chrono::steady_clock::time_point deadline) {
  Answer answer = Answer::Done;
  while (!done && answer == Answer::Done) {
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) answer = Answer::Failed;
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd pfd{wl_display_get_fd(display), POLLIN, 0};
    int n = 0;
    if (wl_display_flush(display) < 0 && errno != EAGAIN)
      n = -1;
    else if (left.count() > 0)
      n = poll(&pfd, 1, int(left.count()));
    if (n <= 0) {
      wl_display_cancel_read(display);
      if (n < 0 && errno == EINTR) continue;
      answer = n == 0 ? Answer::Late : Answer::Failed;
    } else if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
      answer = Answer::Failed;
    }
  }
  return answer;
}

}  // namespace

WaylandDisplay::WaylandDisplay(wl_display* display, std::string socket)
    : FDisplay(display), FSocket(std::move(socket)) {
  FAppId = program_invocation_short_name;
  WaylandGlobals::Handlers globals;
  globals.seat = [this](wl_seat* seat) { OpenSeat(seat); };
  globals.output = [this](wl_output* output, bool gone) { OutputChanged(output, gone); };
  FGlobals = std::make_unique<WaylandGlobals>(display, std::move(globals));
  // The globals within a deadline: a socket that accepts the connection and
  // never answers (or answers nonsense) must not hold the program up.
  FFirstDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstAnswerMs);
  Ask(FListed);
  wl_display_flush(display);  // a failure shows in the wait for the answer
}

void WaylandDisplay::Ask(Sync& sync) {
  static constexpr wl_callback_listener kAnswered{
      [](void* data, wl_callback* callback, std::uint32_t) {
        wl_callback_destroy(callback);
        auto* s = static_cast<Sync*>(data);
        s->pending = nullptr;
        s->answered = true;
      }};
  sync.pending = wl_display_sync(FDisplay);
  wl_callback_add_listener(sync.pending, &kAnswered, &sync);
}

void WaylandDisplay::AwaitGlobals() {
  const Answer answer = WaitFor(FDisplay, FListed.answered, FFirstDeadline);
  if (answer == Answer::Late)
    throw EOSError(
        Format("The Wayland compositor did not answer within %d seconds", kFirstAnswerMs / 1000));
  if (answer == Answer::Failed)
    throw EOSError("The Wayland compositor stopped answering while the program started");
  if (std::string missing = FGlobals->Missing(); !missing.empty())
    throw EOSError("The Wayland compositor lacks" + missing);
  // What binding them sends (the outputs' scales and modes, the seat's
  // devices) comes while the program makes its windows: it is waited for
  // (Settle) only when the first one shows. libdecor's context, which makes
  // roundtrips of its own without a deadline, waits for it here instead.
  Ask(FSettled);
  wl_display_flush(FDisplay);  // a failure shows in the wait for the answer
  if (!FGlobals->Decorations()) {
    if (WaitFor(FDisplay, FSettled.answered, FFirstDeadline) != Answer::Done)
      throw EOSError("The Wayland compositor stopped answering while the program started");
    FDecor = WaylandLibdecorToplevel::NewContext(FDisplay);
  }
  FCursors = std::make_unique<WaylandCursors>(FGlobals->Compositor(), FGlobals->Shm());
}

WaylandDisplay::~WaylandDisplay() {
  while (!FSurfaces.empty()) DestroySurface(FSurfaces.begin()->first);
  for (Sync* s : {&FListed, &FSettled})
    if (s->pending) wl_callback_destroy(s->pending);
  FCursors.reset();
  FSeat.reset();
  if (FDecor) libdecor_unref(FDecor);
  FGlobals.reset();
  wl_display_flush(FDisplay);
  wl_display_disconnect(FDisplay);
}

// The answers to binding the globals, within the first exchange's
// deadline: the outputs' scales are known from here on (a surface made
// before at another scale was told of its own with ScaleChanged). Past the
// deadline the program cannot go on, nor go to another display any more.
void WaylandDisplay::Settle() {
  if (FSettled.answered) return;
  const Answer answer = WaitFor(FDisplay, FSettled.answered, FFirstDeadline);
  if (answer == Answer::Failed) Lost();
  if (answer == Answer::Late) {
    std::fprintf(stderr,
                 "The Wayland compositor at %s stopped answering while the program started; the "
                 "program ends.\n",
                 FSocket.c_str());
    std::fflush(stderr);
    _exit(1);
  }
}

void WaylandDisplay::OpenSeat(wl_seat* seat) {
  WaylandSeat::Handlers h;
  h.surfaceOf = [this](const wl_surface* surface) { return IdOf(surface); };
  h.clientOrigin = [this](SurfaceId id) -> std::optional<POINT> {
    if (Surface* s = Find(id)) return POINT{s->clientRect.left, s->clientRect.top};
    return std::nullopt;
  };
  h.push = [this](const DisplayEvent& e) { Push(e); };
  h.pointerEntered = [this] { ApplyCursor(); };
  // A button reaching us means the compositor runs no resize of ours.
  h.buttonSeen = [this] {
    if (!FResizeSeen) FResizeSurface = 0;
  };
  FSeat = std::make_unique<WaylandSeat>(seat, std::move(h));
}

WaylandDisplay::Surface* WaylandDisplay::Find(SurfaceId id) {
  auto it = FSurfaces.find(id);
  return it == FSurfaces.end() ? nullptr : &it->second;
}

SurfaceId WaylandDisplay::IdOf(const wl_surface* surface) const {
  if (!surface) return 0;  // an event about a surface gone meanwhile
  for (const auto& [id, s] : FSurfaces)
    if (s.surface == surface) return id;
  return 0;
}

void WaylandDisplay::Push(DisplayEvent event) {
  event.time = MonotonicMs();
  FEvents.push_back(event);
}

// ---- surfaces ----

SurfaceId WaylandDisplay::CreateSurface(const SurfaceParams& p) {
  SurfaceId id = FNextId++;
  Surface& s = FSurfaces[id];
  s.id = id;
  s.owner = p.owner;
  s.kind = p.kind;
  s.title = p.title;
  s.resizable = p.resizable;
  s.decorated = p.decorated;
  s.clientRect = p.clientRect;
  s.scale120 = s.priorScale120 = WantedScale(s);
  return id;
}

// The surface's objects, made when it first shows: a window that never
// shows (a program's hidden utility window) costs the compositor nothing.
void WaylandDisplay::Realize(Surface& s) {
  if (s.surface) return;
  s.surface = wl_compositor_create_surface(FGlobals->Compositor());
  static constexpr wl_surface_listener kSurface{SurfaceEnter, SurfaceLeave};
  wl_surface_add_listener(s.surface, &kSurface, this);
  if (wp_fractional_scale_manager_v1* manager = FGlobals->FractionalScale()) {
    static constexpr wp_fractional_scale_v1_listener kFractional{PreferredScale};
    s.viewport = wp_viewporter_get_viewport(FGlobals->Viewporter(), s.surface);
    s.fractional = wp_fractional_scale_manager_v1_get_fractional_scale(manager, s.surface);
    wp_fractional_scale_v1_add_listener(s.fractional, &kFractional, this);
  }
  if (s.kind == SurfaceKind::Tooltip) {
    // An empty input region: the pointer's events go to what lies beneath.
    wl_region* none = wl_compositor_create_region(FGlobals->Compositor());
    wl_surface_set_input_region(s.surface, none);
    wl_region_destroy(none);
  }
  WaylandPresenter::Handlers h;
  h.flush = [this] { Flush(); };
  // Shown again now that there is a buffer to copy it into.
  h.presentAgain = [this, id = s.id](const RECT& missed) {
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Exposed;
    e.surface = id;
    e.rect = missed;
    Push(e);
  };
  s.presenter =
      std::make_unique<WaylandPresenter>(s.surface, FGlobals->Shm(), s.viewport, std::move(h));
}

void WaylandDisplay::DestroySurface(SurfaceId id) {
  Surface* s = Find(id);
  if (!s) return;
  Unmap(*s);
  s->presenter.reset();
  if (s->viewport) wp_viewport_destroy(s->viewport);
  if (s->fractional) wp_fractional_scale_v1_destroy(s->fractional);
  if (s->surface) wl_surface_destroy(s->surface);
  if (FSeat) FSeat->Forget(id);
  if (FResizeSurface == id) FResizeSurface = 0;
  FSurfaces.erase(id);
  std::erase_if(FEvents, [id](const DisplayEvent& e) { return e.surface == id; });
  Flush();
}

std::unique_ptr<WaylandToplevel> WaylandDisplay::MakeRole(Surface& s) {
  WaylandToplevel::Handlers h;
  SurfaceId id = s.id;
  h.configure = [this, id](const WaylandToplevel::Configure& c) { ApplyConfigure(*Find(id), c); };
  h.close = [this, id] {
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::CloseRequested;
    e.surface = id;
    Push(e);
  };
  h.contentSize = [this, id] {
    const RECT& r = Find(id)->clientRect;
    return SIZE{r.Width(), r.Height()};
  };
  h.dismissPopups = [this] { DismissGrabs(); };
  WaylandToplevel::Params p{s.title, FAppId, s.resizable, s.decorated};
  if (Surface* owner = Find(s.owner)) p.parent = owner->role.get();
  if (FDecor && s.decorated)
    return std::make_unique<WaylandLibdecorToplevel>(FDecor, s.surface, p, std::move(h));
  return std::make_unique<WaylandXdgToplevel>(FGlobals->WmBase(), FGlobals->Decorations(),
                                              s.surface, p, std::move(h));
}

// Gives the surface its toplevel role and makes the first commit, which the
// compositor answers with a configure.
void WaylandDisplay::Map(Surface& s) {
  Settle();
  Realize(s);
  s.role = MakeRole(s);
  ApplySizeLimits(s);
  if (s.state == ShowState::Maximized) s.role->SetMaximized(true);
  s.role->Map();
  Flush();
  // Painted while the compositor answers: its copy waits for the configure,
  // which mostly keeps the size asked for (a maximized window's does not).
  if (s.state == ShowState::Normal) {
    s.exposed = true;
    PushExposed(s);
  }
}

void WaylandDisplay::PushExposed(const Surface& s) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Exposed;
  e.surface = s.id;
  e.rect = {0, 0, s.clientRect.Width(), s.clientRect.Height()};
  Push(e);
}

// Takes the role away: the surface is no longer shown, and a later Map
// starts over with a fresh configure. Its popups go first: a popup may
// not outlive its parent.
void WaylandDisplay::Unmap(Surface& s) {
  if (!s.surface) return;  // never shown
  UnmapChildren(s);
  s.presenter->Stop();
  s.configured = false;
  s.exposed = false;
  s.resizing = false;
  ReleaseFrameGrab(s);
  s.popup.reset();
  s.role.reset();
  wl_surface_attach(s.surface, nullptr, 0, 0);
  wl_surface_commit(s.surface);
}

void WaylandDisplay::SetTitle(SurfaceId id, const std::string& title) {
  Surface* s = Find(id);
  if (!s) return;
  s->title = title;
  if (s->role) s->role->SetTitle(title);
  Flush();
}

// xdg-shell has no window icon: the desktop finds it through the app_id.
void WaylandDisplay::SetIcon(SurfaceId, const gfx::Surface&) {}

void WaylandDisplay::SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) {
  Surface* s = Find(id);
  if (!s) return;
  s->minClient = minClient;
  s->maxClient = maxClient;
  ApplySizeLimits(*s);
  if (s->configured && s->role) {
    // Double-buffered state: it takes effect with a commit.
    s->role->CommitState({s->clientRect.Width(), s->clientRect.Height()});
    wl_surface_commit(s->surface);
  }
  Flush();
}

void WaylandDisplay::ApplySizeLimits(Surface& s) {
  if (!s.role) return;
  SIZE lo = s.minClient, hi = s.maxClient;
  if (!s.resizable) lo = hi = {s.clientRect.Width(), s.clientRect.Height()};
  // Both sides or neither: a side without a limit is 0 ("none") for the
  // maximum, 1 for the minimum.
  SIZE min{lo.cx > 0 || lo.cy > 0 ? std::max(1, lo.cx) : 0,
           lo.cx > 0 || lo.cy > 0 ? std::max(1, lo.cy) : 0};
  SIZE max{std::max(0, hi.cx), std::max(0, hi.cy)};
  s.role->SetSizeLimits(min, max);
}

void WaylandDisplay::SetShowState(SurfaceId id, ShowState state) {
  Surface* s = Find(id);
  if (!s || s->state == state) return;
  ShowState old = s->state;
  s->state = state;
  if (state == ShowState::Hidden) {
    Unmap(*s);
  } else if (IsPopup(*s)) {
    if (old == ShowState::Hidden) MapPopup(*s);
  } else if (old == ShowState::Hidden) {
    Map(*s);
    if (state == ShowState::Minimized) s->role->SetMinimized();
  } else if (state == ShowState::Minimized) {
    s->role->SetMinimized();
  } else if (state == ShowState::Maximized) {
    s->role->SetMaximized(true);
  } else if (old == ShowState::Maximized) {
    s->role->SetMaximized(false);
  }
  Flush();
}

// The compositor places windows: only the size is ours to choose, and it
// shows with the next present. A popup goes where it is asked to.
void WaylandDisplay::SetBounds(SurfaceId id, const RECT& r) {
  Surface* s = Find(id);
  if (!s) return;
  RECT was = s->clientRect;
  s->clientRect = r;
  if (IsPopup(*s)) {
    if (s->popup && r != was) MovePopup(*s);
    Flush();
    return;
  }
  SIZE old{was.Width(), was.Height()};
  if (old.cx == r.Width() && old.cy == r.Height()) return;
  if (!s->resizable) ApplySizeLimits(*s);
  // libdecor draws its frame for the content size it was last given.
  if (s->configured) s->role->CommitState({r.Width(), r.Height()});
  Flush();
}

void WaylandDisplay::ApplyConfigure(Surface& s, const WaylandToplevel::Configure& c) {
  bool first = !s.configured;
  s.configured = true;
  TrackResize(s, c.resizing);
  ApplyState(s, c.maximized, c.activated);
  // 0 x 0 leaves the size to us.
  bool resized = c.width > 0 && c.height > 0 &&
                 (c.width != s.clientRect.Width() || c.height != s.clientRect.Height());
  if (resized) {
    s.clientRect.right = s.clientRect.left + c.width;
    s.clientRect.bottom = s.clientRect.top + c.height;
    // A copy of the old size waits in vain: the next present has the new one.
    s.presenter->DropWaiting();
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Configured;
    e.surface = s.id;
    e.rect = s.clientRect;
    Push(e);
  } else {
    ShowConfigured(s, first);
  }
}

// The acknowledgement takes effect with a commit, the waiting copy's or an
// empty one; the compositor may wait for it (the end of a resize, a change
// of focus). A surface that has nothing to show yet is asked to paint.
void WaylandDisplay::ShowConfigured(Surface& s, bool first) {
  if (s.presenter->CommitWaiting()) return;
  // The paint asked for when it was mapped is still to come: its commit
  // takes the acknowledgement with it.
  if (first && s.exposed) return;
  wl_surface_commit(s.surface);
  Flush();
  if (first && !s.presenter->HasWaiting()) PushExposed(s);
}

void WaylandDisplay::ApplyState(Surface& s, bool maximized, bool activated) {
  ShowState state = s.state;
  if (s.state == ShowState::Minimized && activated) state = ShowState::Normal;
  if (s.state == ShowState::Normal || s.state == ShowState::Maximized)
    state = maximized ? ShowState::Maximized : ShowState::Normal;
  if (state == s.state) return;
  s.state = state;
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::StateChanged;
  e.surface = s.id;
  e.state = state;
  Push(e);
}

// ---- presents ----

void WaylandDisplay::Present(SurfaceId id, const gfx::Surface& back, const RECT& rect) {
  Surface* s = Find(id);
  if (!s || !s->presenter || s->state == ShowState::Hidden || back.Empty()) return;
  s->presenter->Put(back, rect, FrameOf(*s, back), s->configured);
}

// ---- scales ----

int WaylandDisplay::SurfaceScale(SurfaceId id) {
  const Surface* s = Find(id);
  return s ? s->scale120 : gfx::kScale1;
}

// The compositor's fractional scale where it gave one; else the largest
// scale of the outputs the surface is on, or, before it is on any, of all
// of them (a window is drawn sharp wherever it first shows).
int WaylandDisplay::WantedScale(const Surface& s) const {
  int scale = s.preferred120;
  if (!s.fractional || scale <= 0) {
    int largest = 0;
    for (const wl_output* o : s.outputs) largest = std::max(largest, FGlobals->OutputScale(o));
    scale = (largest > 0 ? largest : FGlobals->LargestScale()) * gfx::kScale1;
  }
  return std::clamp(scale, gfx::kScale1, kMaxScale);
}

// A new scale: the window system remakes the back buffer and paints it
// anew; the present that follows commits it with its scale.
void WaylandDisplay::UpdateScale(Surface& s) {
  const int scale = WantedScale(s);
  if (scale == s.scale120) return;
  s.priorScale120 = s.scale120;
  s.scale120 = scale;
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::ScaleChanged;
  e.surface = s.id;
  e.scale120 = scale;
  Push(e);
}

void WaylandDisplay::OutputChanged(wl_output* output, bool gone) {
  for (auto& [id, s] : FSurfaces) {
    if (gone) std::erase(s.outputs, output);
    UpdateScale(s);
  }
}

// How a back buffer is shown. It is at the surface's scale, or, presented
// before the window system heard of the last change, at the one before.
// A whole scale is the buffer scale; with a viewport (fractional scales)
// the buffer fills its logical size instead. A buffer a whole scale does
// not divide (a present that fits neither scale) goes at scale 1 rather
// than break the protocol.
WaylandPresenter::Frame WaylandDisplay::FrameOf(const Surface& s, const gfx::Surface& back) const {
  const SIZE logical{s.clientRect.Width(), s.clientRect.Height()};
  const auto fits = [&](int scale) {
    const SIZE device = gfx::DeviceSize(logical, scale);
    return device.cx == back.Width() && device.cy == back.Height();
  };
  const int scale = !fits(s.scale120) && fits(s.priorScale120) ? s.priorScale120 : s.scale120;
  WaylandPresenter::Frame frame;
  if (s.viewport) {
    const SIZE size = gfx::LogicalSize({back.Width(), back.Height()}, scale);
    frame.destination = {std::max(1, size.cx), std::max(1, size.cy)};
    return frame;
  }
  const int whole = scale / gfx::kScale1;
  if (whole > 1 && back.Width() % whole == 0 && back.Height() % whole == 0)
    frame.bufferScale = whole;
  return frame;
}

void WaylandDisplay::SurfaceEnter(void* data, wl_surface* surface, wl_output* output) {
  auto* d = static_cast<WaylandDisplay*>(data);
  Surface* s = d->Find(d->IdOf(surface));
  // Outputs bound by others (libdecor binds its own) are not ours to count.
  if (!s || !d->FGlobals->OutputScale(output)) return;
  if (std::find(s->outputs.begin(), s->outputs.end(), output) == s->outputs.end())
    s->outputs.push_back(output);
  d->UpdateScale(*s);
}

void WaylandDisplay::SurfaceLeave(void* data, wl_surface* surface, wl_output* output) {
  auto* d = static_cast<WaylandDisplay*>(data);
  Surface* s = d->Find(d->IdOf(surface));
  if (!s) return;
  std::erase(s->outputs, output);
  d->UpdateScale(*s);
}

void WaylandDisplay::PreferredScale(void* data, wp_fractional_scale_v1* fractional,
                                    std::uint32_t scale) {
  auto* d = static_cast<WaylandDisplay*>(data);
  for (auto& [id, s] : d->FSurfaces)
    if (s.fractional == fractional) {
      s.preferred120 = int(std::min<std::uint32_t>(scale, kMaxScale));
      d->UpdateScale(s);
    }
}

}  // namespace win

/*
 * Plays a display entirely in memory, so that tests can run windows without a screen and without
 * real waiting. Injected input goes into FQueue, and NextEvent takes it out one event at a time,
 * while Deliver fills in what depends on that moment: the pointer position, the surface hit, the
 * time. The clock FNowMs moves on when NextEvent waits. FSurfaces holds the surfaces by id and
 * FStacking their order from bottom to top; both must list the same ids, as lookups by `at` throw
 * on a missing one.
 */
#include <brix/windows/headless/HeadlessDisplay.h>

#include <algorithm>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Scale.h>
#include <brix/windows/Accessible.h>
#include <brix/windows/WindowSystem.h>

namespace win {

namespace {

// The right and bottom edges are outside, so of two windows that meet at x 100 just one holds a
// point there.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsPointerEvent(DisplayEvent::Kind k) {
  using K = DisplayEvent::Kind;
  return k == K::PointerMove || k == K::ButtonDown || k == K::ButtonUp;
}

constexpr std::uint64_t kMsPerDay = 24ull * 60 * 60 * 1000;

}  // namespace

// A fixed start, noon on 1 January 2024, keeps LocalTime independent of the machine's clock.
HeadlessDisplay::HeadlessDisplay() { FWall = WallClock{2024, 1, 1, 1, 12, 0, 0, 0}; }

// ---- injection ----

void HeadlessDisplay::Queue(DisplayEvent event) { FQueue.push_back({event, 0}); }

void HeadlessDisplay::MovePointer(int x, int y) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::PointerMove;
  e.screen = {x, y};
  Queue(e);
}

// Takes the surface's scale and place as they are now: logical (20, 10) in a client area at (100,
// 50) becomes a move to (120, 60).
void HeadlessDisplay::MovePointerToDevicePixel(SurfaceId id, int x, int y) {
  auto it = FSurfaces.find(id);
  if (it == FSurfaces.end())
    throw EInvalidOperation(Format("Headless display: no surface %u to move the pointer over", id));
  const POINT logical = gfx::ToLogical(POINT{x, y}, it->second.scale);
  MovePointer(it->second.clientRect.left + logical.x, it->second.clientRect.top + logical.y);
}

void HeadlessDisplay::SetScale(int scale120) {
  if (scale120 <= 0)
    throw EInvalidOperation(Format("Headless display: scale %d is not positive", scale120));
  // FScale is for surfaces made later; those that exist with another scale each get the new one
  // and a ScaleChanged event.
  FScale = scale120;
  for (auto& [id, state] : FSurfaces) SetSurfaceScale(id, scale120);
}

void HeadlessDisplay::SetSurfaceScale(SurfaceId id, int scale120) {
  if (scale120 <= 0)
    throw EInvalidOperation(Format("Headless display: scale %d is not positive", scale120));
  auto it = FSurfaces.find(id);
  if (it == FSurfaces.end() || it->second.scale == scale120) return;
  // The new scale counts at once, the event comes through the queue. `presented` keeps its size
  // until a Present brings a back buffer of another size.
  it->second.scale = scale120;
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::ScaleChanged;
  e.surface = id;
  e.scale120 = scale120;
  Queue(e);
}

int HeadlessDisplay::SurfaceScale(SurfaceId id) {
  auto it = FSurfaces.find(id);
  return it == FSurfaces.end() ? FScale : it->second.scale;
}

// Carries no position: Deliver puts the press where the pointer is by then.
void HeadlessDisplay::PressButton(PointerButton button) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::ButtonDown;
  e.button = button;
  Queue(e);
}

void HeadlessDisplay::ReleaseButton(PointerButton button) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::ButtonUp;
  e.button = button;
  Queue(e);
}

void HeadlessDisplay::Click(int x, int y, PointerButton button) {
  MovePointer(x, y);
  PressButton(button);
  ReleaseButton(button);
}

void HeadlessDisplay::PressKey(UINT vk, char32_t ch) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::KeyDown;
  e.vk = vk;
  e.ch = ch;
  Queue(e);
}

void HeadlessDisplay::ReleaseKey(UINT vk) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::KeyUp;
  e.vk = vk;
  Queue(e);
}

void HeadlessDisplay::TypeKey(UINT vk, char32_t ch) {
  PressKey(vk, ch);
  ReleaseKey(vk);
}

void HeadlessDisplay::RequestClose(SurfaceId id) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::CloseRequested;
  e.surface = id;
  Queue(e);
}

void HeadlessDisplay::DismissPopup(SurfaceId id) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::PopupDismissed;
  e.surface = id;
  Queue(e);
}

// The surface stays until the event is read, when Deliver removes it.
void HeadlessDisplay::DestroyFromOutside(SurfaceId id) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Destroyed;
  e.surface = id;
  Queue(e);
}

// An event of kind Nothing marks a delay, which holds back what is queued behind it.
void HeadlessDisplay::InjectDelay(std::uint64_t ms) { FQueue.push_back({DisplayEvent{}, ms}); }

void HeadlessDisplay::SetLocalTime(const WallClock& time) {
  FWall = time;
  // Time already passed must not count, so LocalTime adds just what FNowMs gains from here.
  FWallBaseMs = FNowMs;
}

// ---- events ----

SurfaceId HeadlessDisplay::SurfaceAt(POINT screen) const {
  // The grab holder gets the pointer anywhere, even outside its client area.
  if (FGrab) return FGrab;
  // Tooltips are passed over, so a point on one reaches the window below.
  for (auto it = FStacking.rbegin(); it != FStacking.rend(); ++it) {
    const SurfaceState& s = FSurfaces.at(*it);
    if (s.state != ShowState::Hidden && s.state != ShowState::Minimized &&
        s.kind != SurfaceKind::Tooltip && Contains(s.clientRect, screen))
      return *it;
  }
  // A popup menu's grab: a press elsewhere goes to the menu.
  for (auto it = FStacking.rbegin(); it != FStacking.rend(); ++it) {
    const SurfaceState& s = FSurfaces.at(*it);
    if (s.kind == SurfaceKind::PopupMenu && s.state != ShowState::Hidden) return *it;
  }
  return 0;
}

SurfaceId HeadlessDisplay::TopmostForKeys() const {
  for (auto it = FStacking.rbegin(); it != FStacking.rend(); ++it)
    if (FSurfaces.at(*it).kind != SurfaceKind::Tooltip) return *it;
  return 0;
}

// Pointer events are placed when the loop reads them, so that a window that
// moved in between (a resize in progress) gets them relative to where it is now.
void HeadlessDisplay::ResolvePointerTarget(DisplayEvent& e) const {
  if (!IsPointerEvent(e.kind)) return;
  e.surface = SurfaceAt(e.screen);
  auto it = FSurfaces.find(e.surface);
  if (it == FSurfaces.end()) return;
  // With a grab the result can be negative or beyond the client size.
  e.pos = {e.screen.x - it->second.clientRect.left, e.screen.y - it->second.clientRect.top};
}

// Returns false when the call ends without an event; a negative timeout waits without limit. With
// 50 ms of delay in front, a timeout of 20 moves the clock by 20 and leaves 30; an endless wait
// then takes the 30 and drops the delay, and the call after that gives the event behind it.
bool HeadlessDisplay::NextEvent(DisplayEvent& event, int timeoutMs) {
  if (!FQueue.empty() && FQueue.front().event.kind == DisplayEvent::Kind::Nothing) {
    // Input behind a delay arrives only once the loop waits that long.
    Pending& p = FQueue.front();
    if (timeoutMs == 0) return false;
    std::uint64_t step = timeoutMs < 0 ? p.delay : std::min<std::uint64_t>(p.delay, timeoutMs);
    FNowMs += step;
    p.delay -= step;
    if (p.delay == 0) FQueue.pop_front();
    // False even when the delay has run out, so that the caller can act on the new time before the
    // next input.
    return false;
  }
  if (FQueue.empty()) {
    if (timeoutMs < 0)
      throw EInvalidOperation(
          "Headless display: the message loop waits for input, but none was injected and no "
          "timer is pending");
    FNowMs += std::uint64_t(timeoutMs);  // waiting costs no real time here
    return false;
  }
  event = FQueue.front().event;
  FQueue.pop_front();
  Deliver(event);
  return true;
}

void HeadlessDisplay::Deliver(DisplayEvent& event) {
  using K = DisplayEvent::Kind;
  // Must come before the target is resolved, which goes by `screen`.
  if (event.kind == K::ButtonDown || event.kind == K::ButtonUp) event.screen = FPointer;
  if (event.kind == K::PointerMove) FPointer = event.screen;
  if (event.kind == K::ButtonDown) ++FButtonsDown;
  if (event.kind == K::ButtonUp) FButtonsDown = std::max(0, FButtonsDown - 1);
  if (!event.surface && (event.kind == K::KeyDown || event.kind == K::KeyUp))
    event.surface = TopmostForKeys();
  ResolvePointerTarget(event);
  event.time = FNowMs;
  if (event.kind == K::Destroyed) DestroySurface(event.surface);
}

// ---- surfaces ----

SurfaceId HeadlessDisplay::CreateSurface(const SurfaceParams& params) {
  SurfaceId id = FNextId++;
  SurfaceState& s = FSurfaces[id];
  s.clientRect = params.clientRect;
  s.title = params.title;
  s.className = params.className;
  s.kind = params.kind;
  s.owner = params.owner;
  s.scale = FScale;
  // `presented` is in device pixels, while the client rectangle is logical.
  const SIZE device =
      gfx::DeviceSize(SIZE{params.clientRect.Width(), params.clientRect.Height()}, FScale);
  s.presented = gfx::Surface(device.cx, device.cy);
  FStacking.push_back(id);
  return id;
}

bool HeadlessDisplay::SupportsKind(SurfaceKind kind) {
  switch (kind) {
    case SurfaceKind::Toplevel:
      return true;
    case SurfaceKind::Tooltip:
      return FTooltips;
    case SurfaceKind::PopupMenu:
      return FPopupMenus;
  }
  return false;
}

// An id that is already gone does no harm, so a call after an outside destroy changes nothing.
void HeadlessDisplay::DestroySurface(SurfaceId id) {
  FSurfaces.erase(id);
  std::erase(FStacking, id);
  if (FGrab == id) FGrab = 0;
}

std::vector<SurfaceId> HeadlessDisplay::ShownSurfaces(SurfaceKind kind) const {
  std::vector<SurfaceId> shown;
  for (SurfaceId id : FStacking) {
    const SurfaceState& s = FSurfaces.at(id);
    if (s.kind == kind && s.state != ShowState::Hidden) shown.push_back(id);
  }
  return shown;
}

const HeadlessDisplay::SurfaceState* HeadlessDisplay::Find(SurfaceId id) const {
  auto it = FSurfaces.find(id);
  return it == FSurfaces.end() ? nullptr : &it->second;
}

void HeadlessDisplay::Present(SurfaceId id, const gfx::Surface& back, const RECT& rect) {
  auto it = FSurfaces.find(id);
  if (it == FSurfaces.end()) return;
  gfx::Surface& screen = it->second.presented;
  // Both buffers must have one size before rows are copied, as the clipping below goes by `back`
  // alone.
  if (screen.Width() != back.Width() || screen.Height() != back.Height())
    screen.Resize(back.Width(), back.Height());
  // Clips to the buffer: columns -5 to 50 of one 40 wide become 0 to 40. An empty result copies
  // nothing but still counts as a present.
  const int left = std::max(0, rect.left), right = std::min(rect.right, back.Width());
  const int bottom = std::min(rect.bottom, back.Height());
  if (left < right)
    for (int y = std::max(0, rect.top); y < bottom; ++y)
      std::copy_n(back.Row(y) + left, right - left, screen.Row(y) + left);
  ++it->second.presentCount;
}

// An unknown id is ignored, here and in the setters that follow, so late calls for a destroyed
// surface do nothing.
void HeadlessDisplay::SetTitle(SurfaceId id, const std::string& title) {
  if (auto it = FSurfaces.find(id); it != FSurfaces.end()) it->second.title = title;
}

void HeadlessDisplay::SetIcon(SurfaceId id, const gfx::Surface& icon) {
  if (auto it = FSurfaces.find(id); it != FSurfaces.end()) it->second.icon = icon;
}

void HeadlessDisplay::SetCursor(SurfaceId id, CursorKind shape) {
  if (auto it = FSurfaces.find(id); it != FSurfaces.end()) it->second.cursor = shape;
}

void HeadlessDisplay::SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) {
  if (auto it = FSurfaces.find(id); it != FSurfaces.end()) {
    it->second.minClient = minClient;
    it->second.maxClient = maxClient;
  }
}

void HeadlessDisplay::SetShowState(SurfaceId id, ShowState state) {
  auto it = FSurfaces.find(id);
  if (it == FSurfaces.end()) return;
  // Only a surface that was hidden is raised; coming back from minimized keeps its place. Without
  // the popup grab a menu is still shown, and its dismissal follows as a queued event.
  if (it->second.state == ShowState::Hidden && state != ShowState::Hidden) {
    std::erase(FStacking, id);
    FStacking.push_back(id);
    if (it->second.kind == SurfaceKind::PopupMenu && !FPopupGrabGranted) DismissPopup(id);
  }
  it->second.state = state;
}

void HeadlessDisplay::SetBounds(SurfaceId id, const RECT& clientRect) {
  if (auto it = FSurfaces.find(id); it != FSurfaces.end()) it->second.clientRect = clientRect;
}

WallClock HeadlessDisplay::LocalTime() {
  // The wall clock runs with the monotonic one from where a test set it.
  std::uint64_t ms = std::uint64_t(FWall.millisecond) +
                     1000ull * (FWall.second + 60ull * (FWall.minute + 60ull * FWall.hour)) +
                     (FNowMs - FWallBaseMs);
  // From 23:59:59.500, 600 ms on, `ms` is 86,400,100: one day and a rest of 100, so 00:00:00.100
  // on the next weekday.
  WallClock c = FWall;
  std::uint64_t days = ms / kMsPerDay;
  ms %= kMsPerDay;
  c.millisecond = int(ms % 1000);
  c.second = int(ms / 1000 % 60);
  c.minute = int(ms / 60000 % 60);
  c.hour = int(ms / 3600000);
  c.weekday = int((std::uint64_t(FWall.weekday) + days) % 7);
  c.day = FWall.day + int(days);  // calendar roll-over is beyond what tests need
  return c;
}

HeadlessDisplay& UseHeadlessDisplay() {
  // The in-memory display is for tests: no assistive technology reads it,
  // and no watcher's timer runs on its clock.
  SetAccessibilityWatcher(nullptr);
  auto display = std::make_unique<HeadlessDisplay>();
  // Taken before the move empties `display`; it is good for as long as this display stays in use.
  HeadlessDisplay& ref = *display;
  UseDisplay(std::move(display));
  return ref;
}

}  // namespace win

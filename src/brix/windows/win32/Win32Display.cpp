// The Win32 display: the seam's calls turned into the host's plain ones (see
// Win32Host.h for why the two sides live in separate files). The host's
// pixels are the system's device pixels; everything is converted here, at
// the window's scale for what belongs to a window, at the system's for the
// screen and for windows yet to be made (brix/graphics/Scale.h has the rule).
#include <exception>
#include <memory>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/graphics/Scale.h>
#include <brix/windows/SizeLoop.h>
#include <brix/windows/win32/OpenWin32Display.h>
#include <brix/windows/win32/Win32Accessibility.h>
#include <brix/windows/win32/Win32Host.h>

namespace win {

namespace {

// Passes the window system's calls on to one Host, with rectangles, enumerations and pictures
// reduced to plain ints and pointers, and turns the events Host queues back into DisplayEvents.
// The way out starts at CreateSurface, which hands out the id that later calls name; the way back
// runs from NextEvent through ToEvent and ToKind. Sizing and message boxes block in a loop of the
// system, so both hand over SizeLoop::ServeDelegated to run meanwhile. OpenWin32Display is the way
// in and reports a failed start as EOSError.
host::Box ToBox(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const host::Box& b) { return {b.left, b.top, b.right, b.bottom}; }

// Named case by case, not by position in a table: the two enumerations are
// ordered apart (the seam's starts with Nothing), and a host kind left out
// here is a warning.
DisplayEvent::Kind ToKind(host::Event::Kind kind) {
  using H = host::Event;
  using K = DisplayEvent::Kind;
  switch (kind) {
    case H::Exposed:
      return K::Exposed;
    case H::Configured:
      return K::Configured;
    case H::StateChanged:
      return K::StateChanged;
    case H::PointerMove:
      return K::PointerMove;
    case H::ButtonDown:
      return K::ButtonDown;
    case H::ButtonUp:
      return K::ButtonUp;
    case H::KeyDown:
      return K::KeyDown;
    case H::KeyUp:
      return K::KeyUp;
    case H::CloseRequested:
      return K::CloseRequested;
    case H::Destroyed:
      return K::Destroyed;
    case H::ScaleChanged:
      return K::ScaleChanged;
  }
  return K::Nothing;
}

// A device rectangle on screen (a client area) in logical pixels: its origin
// by the rule, its size the logical pixels it holds.
RECT PlaceToLogical(const host::Box& b, int scale120) {
  const POINT origin = gfx::ToLogical(POINT{b.left, b.top}, scale120);
  const SIZE size = gfx::LogicalSize({b.right - b.left, b.bottom - b.top}, scale120);
  return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

// A logical rectangle on screen in device pixels: origin and size by the
// rule, so that the size is the back buffer's.
host::Box PlaceToDevice(const RECT& r, int scale120) {
  const POINT origin = gfx::ToDevice(POINT{r.left, r.top}, scale120);
  const SIZE size = gfx::DeviceSize({r.right - r.left, r.bottom - r.top}, scale120);
  return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

// The host's event in logical pixels, at the scale its window had when it
// was made.
DisplayEvent ToEvent(const host::Event& h) {
  static constexpr PointerButton kButtons[] = {PointerButton::NoButton, PointerButton::Left,
                                               PointerButton::Right, PointerButton::Middle};
  static constexpr ShowState kStates[] = {ShowState::Hidden, ShowState::Normal,
                                          ShowState::Maximized, ShowState::Minimized};
  const int scale = h.scale120;
  DisplayEvent e;
  e.kind = ToKind(h.kind);
  e.surface = h.surface;
  // A pointer's screen position is its client area's logical origin (as
  // Configured reports it) plus its logical client position, so that the
  // two agree at every scale.
  e.pos = gfx::ToLogical(POINT{h.x, h.y}, scale);
  const POINT origin = gfx::ToLogical(POINT{h.screenX - h.x, h.screenY - h.y}, scale);
  e.screen = {origin.x + e.pos.x, origin.y + e.pos.y};
  // What to paint again covers every device pixel exposed; a place on
  // screen keeps the logical size its device size holds.
  e.rect = h.kind == host::Event::Exposed ? gfx::ToLogical(ToRect(h.box), scale)
                                          : PlaceToLogical(h.box, scale);
  e.scale120 = scale;
  e.button = kButtons[h.button & 3];
  e.vk = h.vk;
  e.ch = h.ch;
  e.state = kStates[h.state & 3];
  e.time = h.time;
  return e;
}

std::vector<host::MenuEntry> ToEntries(const std::vector<SystemMenuItem>& items) {
  std::vector<host::MenuEntry> entries;
  entries.reserve(items.size());
  for (const SystemMenuItem& i : items)
    entries.push_back({i.caption, i.shortCut, i.id, i.separator, i.checked, i.radio, i.enabled,
                       i.isDefault, ToEntries(i.submenu)});
  return entries;
}

class Win32Display : public Display {
 public:
  Win32Display() : FHost(host::ScaleRule{&ToDevicePixels, &ToLogicalPixels}) {}

  // Popup menus are the system's own (SystemPopupMenu), not surfaces of ours.
  bool SupportsKind(SurfaceKind kind) override {
    return kind == SurfaceKind::Toplevel || kind == SurfaceKind::Tooltip;
  }
  SurfaceId CreateSurface(const SurfaceParams& params) override {
    const SurfaceId id = FNextId++;
    const int scale = ScaleNear(params.owner);
    FHost.Create(id, {PlaceToDevice(params.clientRect, scale), params.title, params.resizable,
                      params.decorated, params.owner, params.kind == SurfaceKind::Tooltip, scale});
    return id;
  }
  void DestroySurface(SurfaceId id) override { FHost.Destroy(id); }
  int SurfaceScale(SurfaceId id) override { return FHost.Scale(id); }
  // Memory the system would not give for the window's pixels is the
  // program's out-of-memory failure, as the back buffer's is.
  void Present(SurfaceId id, const gfx::Surface& backBuffer, const RECT& rect) override {
    try {
      FHost.Present(id, backBuffer.Data(), backBuffer.Width(), backBuffer.Height(), ToBox(rect));
    } catch (const host::OutOfMemory& e) {
      throw EOutOfMemory(e.what());
    }
  }
  void SetTitle(SurfaceId id, const std::string& title) override { FHost.SetTitle(id, title); }
  void SetIcon(SurfaceId id, const gfx::Surface& icon) override {
    try {
      FHost.SetIcon(id, icon.Data(), icon.Width(), icon.Height());
    } catch (const host::OutOfMemory& e) {
      throw EOutOfMemory(e.what());
    }
  }
  // The host's table of system cursors follows CursorKind's order.
  static_assert(int(CursorKind::Arrow) == 0 && int(CursorKind::Help) == 13);
  void SetCursor(SurfaceId id, CursorKind shape) override { FHost.SetCursor(id, int(shape)); }
  void SetSizeLimits(SurfaceId id, SIZE minClient, SIZE maxClient) override {
    // A maximum of 0 or less stays no limit.
    const int scale = FHost.Scale(id);
    const SIZE min = gfx::DeviceSize(minClient, scale), max = gfx::DeviceSize(maxClient, scale);
    FHost.SetSizeLimits(id, min.cx, min.cy, max.cx, max.cy);
  }
  void SetShowState(SurfaceId id, ShowState state) override { FHost.SetShowState(id, int(state)); }
  void SetBounds(SurfaceId id, const RECT& clientRect) override {
    FHost.SetBounds(id, PlaceToDevice(clientRect, FHost.Scale(id)));
  }
  bool NextEvent(DisplayEvent& event, int timeoutMs) override {
    host::Event h;
    if (!FHost.Next(h, timeoutMs)) return false;
    event = ToEvent(h);
    return true;
  }
  void GrabPointer(SurfaceId id) override { FHost.Grab(id); }
  void UngrabPointer() override { FHost.Ungrab(); }
  // The system's sizing loop runs here, to the end: the window system's
  // timers, paints and presents go on from within it.
  bool BeginSystemResize(SurfaceId id, int edge, POINT) override {
    FHost.RunSizeLoop(id, edge, [] { SizeLoop::ServeDelegated(); });
    return true;
  }
  bool PointerButtonDown() override { return FHost.AnyButtonDown(); }
  SIZE ScreenSize() override {
    return gfx::LogicalSize({FHost.ScreenWidth(), FHost.ScreenHeight()}, FHost.SystemScale());
  }
  RECT VirtualScreen() override {
    return PlaceToLogical(FHost.VirtualScreen(), FHost.SystemScale());
  }
  WallClock LocalTime() override {
    const host::Host::Time t = FHost.LocalTime();
    return {t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second, t.millisecond};
  }
  int StartupShowCommand() override { return FHost.StartupShowCommand(); }
  // 0 when the system could not show it (MessageBoxA then writes to
  // standard error).
  std::optional<int> SystemMessageBox(SurfaceId owner, const std::string& text,
                                      const std::string& caption, UINT type) override {
    return FHost.ShowMessageBox(owner, text, caption, type, [] { SizeLoop::ServeDelegated(); });
  }
  // Served like the message box: timers and paints go on under the menu.
  std::optional<int> SystemPopupMenu(SurfaceId owner, const std::vector<SystemMenuItem>& items,
                                     POINT screen, UINT alignment) override {
    const POINT at = gfx::ToDevice(screen, ScaleNear(owner));
    return FHost.TrackMenu(owner, ToEntries(items), at.x, at.y, alignment,
                           [] { SizeLoop::ServeDelegated(); });
  }

 private:
  static int ToDevicePixels(int logical, int scale120) { return gfx::ToDevice(logical, scale120); }
  static int ToLogicalPixels(int device, int scale120) { return gfx::ToLogical(device, scale120); }
  // The scale for screen coordinates near a window: its own (a popup's or a
  // menu's owner), else the system's.
  int ScaleNear(SurfaceId owner) const { return owner ? FHost.Scale(owner) : FHost.SystemScale(); }

  host::Host FHost;
  Win32Accessibility FAccessibility{FHost};  // gone before the host's windows
  SurfaceId FNextId = 1;
};

}  // namespace

// Making the display constructs its Host, which throws when the window class cannot be registered.
// Only that start is translated here: a window that fails later leaves CreateSurface as a
// std::runtime_error.
std::unique_ptr<Display> OpenWin32Display() {
  try {
    return std::make_unique<Win32Display>();
  } catch (const std::exception& e) {
    throw EOSError(std::string("No display to show windows on: ") + e.what());
  }
}

}  // namespace win

// The Win32 display: the seam's calls turned into the host's plain ones (see
// Win32Host.h for why the two sides live in separate files).
#include <exception>
#include <memory>
#include <vector>

#include <brix/base/SysUtils.h>
#include <brix/windows/SizeLoop.h>
#include <brix/windows/win32/OpenWin32Display.h>
#include <brix/windows/win32/Win32Accessibility.h>
#include <brix/windows/win32/Win32Host.h>

namespace win {

namespace {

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
  }
  return K::Nothing;
}

DisplayEvent ToEvent(const host::Event& h) {
  static constexpr PointerButton kButtons[] = {PointerButton::NoButton, PointerButton::Left,
                                               PointerButton::Right, PointerButton::Middle};
  static constexpr ShowState kStates[] = {ShowState::Hidden, ShowState::Normal,
                                          ShowState::Maximized, ShowState::Minimized};
  DisplayEvent e;
  e.kind = ToKind(h.kind);
  e.surface = h.surface;
  e.pos = {h.x, h.y};
  e.screen = {h.screenX, h.screenY};
  e.rect = ToRect(h.box);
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
  // Popup menus are the system's own (SystemPopupMenu), not surfaces of ours.
  bool SupportsKind(SurfaceKind kind) override {
    return kind == SurfaceKind::Toplevel || kind == SurfaceKind::Tooltip;
  }
  SurfaceId CreateSurface(const SurfaceParams& params) override {
    const SurfaceId id = FNextId++;
    FHost.Create(id, {ToBox(params.clientRect), params.title, params.resizable, params.decorated,
                      params.owner, params.kind == SurfaceKind::Tooltip});
    return id;
  }
  void DestroySurface(SurfaceId id) override { FHost.Destroy(id); }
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
    FHost.SetSizeLimits(id, minClient.cx, minClient.cy, maxClient.cx, maxClient.cy);
  }
  void SetShowState(SurfaceId id, ShowState state) override { FHost.SetShowState(id, int(state)); }
  void SetBounds(SurfaceId id, const RECT& clientRect) override {
    FHost.SetBounds(id, ToBox(clientRect));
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
  SIZE ScreenSize() override { return {FHost.ScreenWidth(), FHost.ScreenHeight()}; }
  RECT VirtualScreen() override { return ToRect(FHost.VirtualScreen()); }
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
    return FHost.TrackMenu(owner, ToEntries(items), screen.x, screen.y, alignment,
                           [] { SizeLoop::ServeDelegated(); });
  }

 private:
  host::Host FHost;
  Win32Accessibility FAccessibility{FHost};  // gone before the host's windows
  SurfaceId FNextId = 1;
};

}  // namespace

std::unique_ptr<Display> OpenWin32Display() {
  try {
    return std::make_unique<Win32Display>();
  } catch (const std::exception& e) {
    throw EOSError(std::string("No display to show windows on: ") + e.what());
  }
}

}  // namespace win

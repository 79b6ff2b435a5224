#include <brix/windows/wayland/OpenWaylandDisplay.h>

#include <cstdlib>

#include <wayland-client.h>

#include <brix/base/SysUtils.h>
#include <brix/windows/wayland/WaylandDisplay.h>
#include <brix/windows/wayland/WaylandLibraries.h>

namespace win {

namespace {

// A connection begun ahead by PrepareWaylandDisplay, and the WAYLAND_DISPLAY
// it was begun for.
struct Begun {
  std::string name;
  std::unique_ptr<WaylandDisplay> display;
};

Begun& Ahead() {
  static Begun begun;
  return begun;
}

// The first half of the opening: the compositor named by WAYLAND_DISPLAY,
// connected and asked for its globals.
std::unique_ptr<WaylandDisplay> Connect() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) throw EOSError("WAYLAND_DISPLAY is not set");
  // libwayland finds a relative name in the runtime folder, and complains
  // on standard error when there is none: say it here instead.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (name[0] != '/' && (!runtime || !*runtime))
    throw EOSError(Format(
        "Cannot connect to the Wayland compositor \"%s\": XDG_RUNTIME_DIR is not set", name));
  LoadWaylandLibraries();
  wl_display* display = wl_display_connect(name);
  if (!display)
    throw EOSError(
        Format("Cannot connect to the Wayland compositor \"%s\" (WAYLAND_DISPLAY)", name));
  // The socket, as libwayland found it.
  std::string socket = name[0] == '/' ? std::string(name) : std::string(runtime) + "/" + name;
  return std::make_unique<WaylandDisplay>(display, std::move(socket));
}

}  // namespace

void PrepareWaylandDisplay() noexcept {
  try {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    Begun& ahead = Ahead();
    if (!name || ahead.display) return;
    ahead.display = Connect();
    ahead.name = name;
  } catch (...) {
    // OpenWaylandDisplay tries again, and says what failed.
  }
}

std::unique_ptr<Display> OpenWaylandDisplay() {
  Begun& ahead = Ahead();
  std::unique_ptr<WaylandDisplay> display = std::move(ahead.display);
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (display && (!name || ahead.name != name)) display.reset();  // begun for another
  if (!display) display = Connect();
  try {
    display->AwaitGlobals();
  } catch (const EOSError& e) {
    throw EOSError(
        Format("%s (at %s, WAYLAND_DISPLAY)", e.Message().c_str(), display->Socket().c_str()));
  }
  return display;
}

}  // namespace win

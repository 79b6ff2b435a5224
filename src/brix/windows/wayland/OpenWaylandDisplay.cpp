#include <brix/windows/wayland/OpenWaylandDisplay.h>

#include <cstdlib>

#include <wayland-client.h>

#include <brix/base/SysUtils.h>
#include <brix/windows/wayland/WaylandDisplay.h>
#include <brix/windows/wayland/WaylandLibraries.h>

namespace win {

std::unique_ptr<Display> OpenWaylandDisplay() {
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
  const std::string socket = name[0] == '/' ? std::string(name) : std::string(runtime) + "/" + name;
  try {
    return std::make_unique<WaylandDisplay>(display, socket);
  } catch (const EOSError& e) {
    throw EOSError(Format("%s (at %s, WAYLAND_DISPLAY)", e.Message().c_str(), socket.c_str()));
  }
}

}  // namespace win

// Picks the display when the program first needs one.
//
// In an archive this file would be left out of a program that never names
// it, so the library's link interface (the CMake target and the pkg-config
// file) asks the linker for brix_register_platform, which keeps it in.

#include <brix/platform/Platform.h>

#include <cstdlib>

#include <brix/base/SysUtils.h>
#include <brix/windows/WindowSystem.h>
#ifdef _WIN32
#include <brix/windows/win32/OpenWin32Display.h>
#else
#include <brix/windows/atspi/AtspiBridge.h>
#include <brix/windows/wayland/OpenWaylandDisplay.h>
#include <brix/windows/x11/OpenX11Display.h>
#endif

namespace win {

#ifdef _WIN32

std::unique_ptr<Display> OpenPlatformDisplay() { return OpenWin32Display(); }

#else

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

// On Wayland the connection is begun and the globals asked for; the rest
// waits for the first use. The X server's connection is made whole here
// (Xlib waits for its answer): either way the display has its descriptor
// before the font list's thread opens files, so that a program short of
// descriptors always fails the same way. A failure is raised again at the
// first use.
void PreparePlatformDisplay() noexcept {
  if (IsSet("WAYLAND_DISPLAY")) {
    PrepareWaylandDisplay();
    return;
  }
  try {
    CurrentDisplay();
  } catch (...) {
  }
}

// Wayland only where WAYLAND_DISPLAY names it: a socket left in the runtime
// folder by another session must not pull an X11 session onto it.
std::unique_ptr<Display> OpenPlatformDisplay() {
  std::string wayland = "WAYLAND_DISPLAY is not set";
  if (IsSet("WAYLAND_DISPLAY")) {
    try {
      return OpenWaylandDisplay();
    } catch (const EOSError& e) {
      wayland = e.Message();
    }
  }
  if (!IsSet("DISPLAY"))
    throw EOSError("No display to show windows on: " + wayland + ", and DISPLAY is not set");
  try {
    return OpenX11Display();
  } catch (const EOSError& e) {
    throw EOSError("No display to show windows on: " + wayland + "; " + e.Message());
  }
}

#endif

}  // namespace win

extern "C" void brix_register_platform() {
#ifdef _WIN32
  win::SetDisplayOpener(win::OpenPlatformDisplay);
#else
  win::SetDisplayOpener(win::OpenPlatformDisplay, win::PreparePlatformDisplay);
#endif
#ifndef _WIN32
  // Assistive technology reads the program through AT-SPI (started, when
  // there is a session bus, once the first window shows).
  win::SetAccessibilityWatcher(&win::atspi::AtspiBridge::Instance());
#endif
}

namespace {

const bool kRegistered = (brix_register_platform(), true);

}  // namespace

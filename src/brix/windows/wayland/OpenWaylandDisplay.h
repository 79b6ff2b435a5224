/// @file
/// The Wayland backend's entry point, free of the protocol headers.
#pragma once

#include <memory>

#include <brix/windows/Display.h>

namespace win {

/// Opens the compositor named by WAYLAND_DISPLAY; throws EOSError when it is
/// unset, when nothing answers there, or when the compositor lacks what the
/// window system needs (wl_compositor, wl_shm, xdg_wm_base). Windows get
/// server-side decorations where the compositor offers them and a title bar
/// drawn by libdecor otherwise. Losing the compositor later ends the process
/// with status 1 after a line on standard error.
std::unique_ptr<Display> OpenWaylandDisplay();

/// Begins OpenWaylandDisplay's work ahead: connects to the compositor named
/// by WAYLAND_DISPLAY and asks for its globals, without waiting for the
/// answer, which the next OpenWaylandDisplay (while WAYLAND_DISPLAY names
/// the same compositor) takes up. A failure here is silent: the opening
/// tries again and reports it.
void PrepareWaylandDisplay() noexcept;

}  // namespace win

/// @file
/// The platform's choice of display. Linking Brix::Platform (which
/// Brix::Components brings) is all a program does: the choice is made when
/// the program first needs a display.
#pragma once

#include <memory>

#include <brix/windows/Display.h>

namespace win {

/// Opens the display this platform offers. On Linux: the Wayland compositor
/// named by WAYLAND_DISPLAY when it is set and answers, otherwise the X
/// server named by DISPLAY; throws EOSError naming what was tried when none
/// can be reached. On Windows: the system's own windows. Set as the window
/// system's opener before main (see SetDisplayOpener).
std::unique_ptr<Display> OpenPlatformDisplay();

#ifndef _WIN32
/// Begins OpenPlatformDisplay's work ahead (see PrepareDisplay): on Wayland
/// the connection is made and the compositor asked for its globals; the X
/// server's display is opened whole. Set as the opener's preparer before
/// main.
void PreparePlatformDisplay() noexcept;
#endif

}  // namespace win

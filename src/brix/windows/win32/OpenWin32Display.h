/// @file
/// The Win32 backend's entry point, free of the system's headers.
#pragma once

#include <memory>

#include <brix/windows/Display.h>

namespace win {

/// Opens the display of the system's own windows: one real top-level window
/// per top-level window of ours, painted from what the window system
/// presents. Throws EOSError when the system refuses.
std::unique_ptr<Display> OpenWin32Display();

}  // namespace win

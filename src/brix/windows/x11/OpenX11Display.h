/// @file
/// The X11 backend's entry point, free of Xlib's headers and macros.
#pragma once

#include <memory>

#include <brix/windows/Display.h>

namespace win {

/// Opens the display named by DISPLAY; throws EOSError when there is none.
/// Losing the connection later ends the process with status 1 after a line on
/// standard error, written with SIGPIPE ignored (the process is ending, so no
/// one else sees that disposition).
std::unique_ptr<Display> OpenX11Display();

}  // namespace win

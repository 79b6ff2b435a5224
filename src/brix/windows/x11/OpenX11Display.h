// The X11 backend's entry point, free of Xlib's headers and macros.
#pragma once

#include <memory>

#include <brix/windows/Display.h>

namespace win {

// Opens the display named by DISPLAY; throws EOSError when there is none.
std::unique_ptr<Display> OpenX11Display();

}  // namespace win

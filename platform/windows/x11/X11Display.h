// The X11 display: one X window per top-level window (the client area; the
// window manager's frame goes around it), presented with MIT-SHM when the
// server allows it and with plain XPutImage otherwise.
#pragma once

#include <memory>

#include "Display.h"

namespace win {

// Opens the display named by the environment's DISPLAY; throws EOSError
// when there is none.
std::unique_ptr<Display> OpenX11Display();

}  // namespace win

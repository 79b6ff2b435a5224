/*
 * Opening an X11 display throws EOSError on every call.
 */
#include "x11/X11Display.h"

#include "SysUtils.h"

namespace win {

std::unique_ptr<Display> OpenX11Display() { throw EOSError("Cannot open the X display"); }

}  // namespace win

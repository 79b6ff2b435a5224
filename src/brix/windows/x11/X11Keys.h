// Key symbols to the window system's virtual-key codes.
#pragma once

#include <X11/X.h>

#include <brix/base/WinTypes.h>

namespace win {

// 0 for keys the window system does not report.
UINT VirtualKeyOf(KeySym sym);

}  // namespace win

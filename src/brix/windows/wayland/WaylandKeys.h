// Virtual keys of XKB key symbols.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <brix/base/WinTypes.h>

namespace win {

// The VK_* code of a key symbol; 0 for keys the window system has no code for.
UINT VirtualKeyOfSym(xkb_keysym_t sym);

}  // namespace win

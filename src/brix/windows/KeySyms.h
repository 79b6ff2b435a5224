/// @file
/// Key symbols (the keysym numbers of the X protocol, which XKB shares) to
/// the window system's virtual-key codes, for the displays that receive
/// symbols: X11 and Wayland.
#pragma once

#include <cstdint>

#include <brix/base/WinTypes.h>

namespace win {

/// The VK_* code of a key symbol: letters and digits by their upper-case
/// character codes, whatever the level they were typed at; 0 for a symbol
/// the window system has no code for.
UINT VirtualKeyOfKeySym(std::uint32_t sym);

}  // namespace win

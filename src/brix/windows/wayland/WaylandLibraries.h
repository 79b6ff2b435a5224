// The Wayland display's system libraries, opened when the display is: a
// program on X11 neither maps libwayland-client, xkbcommon and libdecor nor
// needs them installed, and one on Wayland maps xkbcommon and libdecor only
// once it uses them. The display's code calls their functions by their own
// names; WaylandLibraries.cpp defines those names (hidden from other
// libraries) as forwarders into the opened libraries, and the protocols'
// interface descriptions come from our own generated code.
#pragma once

namespace win {

// Opens libwayland-client once (later calls do nothing); throws EOSError
// naming what is missing.
void LoadWaylandLibraries();

// Opens xkbcommon once, when the first keymap is to be read; throws
// EOSError naming what is missing.
void LoadXkbcommon();

// Opens libdecor once, for the frames it draws where the compositor draws
// none; throws EOSError naming what is missing.
void LoadLibdecor();

}  // namespace win

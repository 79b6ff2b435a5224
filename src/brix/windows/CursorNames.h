/// @file
/// The names cursor themes give the standard cursor shapes, shared by the
/// displays that load cursors from an Xcursor theme (X11 and Wayland).
#pragma once

#include <span>

#include <brix/windows/Display.h>

namespace win {

/// The theme names of a shape, best first: the freedesktop (CSS) name, then
/// the older names themes still carry. A display tries them in order and
/// falls back on a shape of its own when the theme has none of them.
std::span<const char* const> CursorThemeNames(CursorKind shape);

}  // namespace win

/// @file
/// Icons as the window system takes them for title bars and task lists.
#pragma once

#include <brix/graphics/Surface.h>

class TIcon;

/// The icon's pixels with straight (not premultiplied) alpha; empty for an
/// empty icon.
gfx::Surface IconToStraightArgb(const TIcon& Icon);

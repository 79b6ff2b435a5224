/// @file
/// Colours as the component framework uses them: TColor values (Colors.h) and
/// their resolution to the COLORREF that drawing calls take.
#pragma once

#include <brix/base/WinTypes.h>
#include <brix/classes/Colors.h>

/// The COLORREF drawing calls take for a TColor. A plain colour as it is (0x00BBGGRR); a system
/// colour (clBtnFace ...) as the fixed value this platform gives it (clBtnFace: RGB(240, 240, 240),
/// clWindowText: black, clWindow: white). clNone and clDefault, which name no
/// colour, resolve to black.
COLORREF ColorToRGB(TColor Color);

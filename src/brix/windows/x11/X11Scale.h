// Where the X11 display's scale comes from: the Xft.dpi resource of the
// root window's RESOURCE_MANAGER (96 dots per inch is scale 1), unless the
// BRIX_SCALE environment variable names one. Scales are in 120ths
// (120 = 1x, 180 = 1.5x, 240 = 2x), from 1x to 4x.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The smallest and largest scale the display uses, in 120ths.
inline constexpr int kX11MinScale = 120;
inline constexpr int kX11MaxScale = 480;

// The Xft.dpi value of a resource database in text (the property's
// contents: "name:\tvalue" lines, comments, continued lines), as Xlib's
// resource manager reads it. Nothing when the database holds no Xft.dpi, or
// one that is not a positive number.
std::optional<double> XftDpi(std::string_view resources);

// The scale a dpi value stands for: dpi / 96 in 120ths, rounded to the
// nearest and held within kX11MinScale..kX11MaxScale.
int ScaleOfDpi(double dpi);

// BRIX_SCALE's value ("2", "1.5", "1.25"), in 120ths rounded to the nearest.
// Nothing, with `error` saying why, for anything but a plain decimal number
// from 1 to 4.
std::optional<int> ParseScaleOverride(std::string_view text, std::string& error);

// The scale of a display whose RESOURCE_MANAGER holds `resources` (null: no
// such property) when BRIX_SCALE is `override` (null or empty: not set): the
// override when it is valid, else Xft.dpi's, else 1x. `error` is set when
// an override was given and refused.
int ChooseScale(const char* override, const std::string* resources, std::string& error);

}  // namespace win

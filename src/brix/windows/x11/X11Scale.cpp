/*
 * Turns an override text and an X resource database into one integer scale. ChooseScale tries the
 * override first, then the database through XftDpi and ScaleOfDpi, and both texts pass through the
 * same strict number parser. An override out of range is refused, while a dpi out of range is
 * clamped.
 */
#include <brix/windows/x11/X11Scale.h>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace win {

namespace {

// A plain decimal number, optionally surrounded by blanks; nothing for
// anything else (signs, exponents, trailing words, "inf", "nan").
std::optional<double> PlainNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars would accept a minus sign, so characters are filtered first. "1.2.3" passes this
  // filter but is refused below, because parsing stops before ".3".
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
    return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> XftDpi(std::string_view resources) {
  // Xlib wants a terminated string.
  std::string text(resources);
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(text.c_str());
  if (!db) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  std::optional<double> dpi;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr &&
      (!type || !std::strcmp(type, "String")))
    dpi = PlainNumber({value.addr, strnlen(value.addr, value.size)});
  // value.addr points into the database, so the number is parsed before this frees it.
  XrmDestroyDatabase(db);
  // Signs are already refused, so this drops a zero.
  if (dpi && !(*dpi > 0)) dpi.reset();
  return dpi;
}

int ScaleOfDpi(double dpi) {
  // 120 dpi gives 150 (1.25x); 72 dpi gives 90, which the clamp raises to 120.
  const double scale = std::round(dpi * 120 / 96);
  // Clamping happens in double, so a huge dpi cannot overflow the conversion to int.
  return int(std::clamp(scale, double(kX11MinScale), double(kX11MaxScale)));
}

std::optional<int> ParseScaleOverride(std::string_view text, std::string& error) {
  const std::optional<double> value = PlainNumber(text);
  if (!value) {
    error = "BRIX_SCALE=\"" + std::string(text) + "\" is not a number (such as 1.5 or 2)";
    return std::nullopt;
  }
  if (*value < 1 || *value > 4) {
    error = "BRIX_SCALE=\"" + std::string(text) + "\" is outside 1 to 4";
    return std::nullopt;
  }
  return int(std::round(*value * 120));
}

int ChooseScale(const char* override, const std::string* resources, std::string& error) {
  error.clear();
  // A refused override leaves its message in error and falls through to the dpi.
  if (override && *override)
    if (const std::optional<int> scale = ParseScaleOverride(override, error)) return *scale;
  if (resources)
    if (const std::optional<double> dpi = XftDpi(*resources)) return ScaleOfDpi(*dpi);
  return kX11MinScale;
}

}  // namespace win

// The X11 display's scale: Xft.dpi read out of a resource database as the
// root window's RESOURCE_MANAGER holds it, BRIX_SCALE checked, and the
// choice between them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <brix/windows/x11/X11Scale.h>

namespace {

using win::ChooseScale;
using win::ParseScaleOverride;
using win::ScaleOfDpi;
using win::XftDpi;

// Only a whole, plain, positive decimal counts as a dpi. Blanks around the colon and the value are
// dropped, a backslash before a newline joins two lines ("1" and "92" give 192), and the last
// matching line wins. Whatever else the value holds, the result is nullopt rather than a partly
// read number.
TEST(X11Scale, ReadsXftDpiOutOfAResourceDatabase) {
  // What a desktop session's database may look like around the line.
  const std::string session =
      "! written by the session\n"
      "*customization:\t-color\n"
      "Xcursor.size:\t24\n"
      "Xft.antialias:\t1\n"
      "Xft.dpi:\t192\n"
      "Xft.hinting:\t1\n"
      "XTerm*faceName:\tMonospace\n";
  const struct {
    const char* name;
    // Held as std::string because one row is built at run time: 70000 '!' characters make a
    // comment line longer than 64 KiB (65536 bytes), so a reader that stops at that size would
    // miss the dpi after it.
    std::string resources;
    // nullopt means no usable dpi, which covers a missing line and a malformed value alike.
    std::optional<double> dpi;
  } cases[] = {
      {"a session's database", session, 192},
      {"the line alone, no newline", "Xft.dpi:\t144", 144},
      {"blanks around the colon and the value", "  Xft.dpi   :   120  \n", 120},
      {"a fraction", "Xft.dpi:\t144.5\n", 144.5},
      {"a later line wins", "Xft.dpi: 96\nXft.dpi: 192\n", 192},
      {"a continued line", "Xft.dpi: 1\\\n92\n", 192},
      {"a loose binding", "Xft*dpi: 168\n", 168},
      {"long: after 64 KiB of other resources", std::string(70000, '!') + "\nXft.dpi: 240\n", 240},
      {"commented out", "! Xft.dpi: 192\n", std::nullopt},
      {"another program's dpi", "XTerm.dpi: 192\nXft.dpix: 192\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"no value", "Xft.dpi:\n", std::nullopt},
      {"a word", "Xft.dpi: large\n", std::nullopt},
      {"a number and a word", "Xft.dpi: 192 dpi\n", std::nullopt},
      {"negative", "Xft.dpi: -192\n", std::nullopt},
      {"zero", "Xft.dpi: 0\n", std::nullopt},
      {"an exponent", "Xft.dpi: 1.92e2\n", std::nullopt},
      {"not a number", "Xft.dpi: nan\n", std::nullopt},
      {"garbage lines around it", "\x01\x02 junk\n:\n:::\nXft.dpi: 192\n\xff\xfe\n", 192},
  };
  for (const auto& c : cases) EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.name;
}

// dpi / 96 in 120ths, to the nearest, from 1x to 4x.
TEST(X11Scale, DpiGivesTheScaleInHundredTwentieths) {
  // The last rows pin rounding and both limits: 97 * 120 / 96 = 121.25 gives 121, 72 dpi works out
  // at 90 but is raised to 120, and 1000 dpi works out at 1250 but is cut to 480.
  const struct {
    double dpi;
    int scale;
  } cases[] = {{96, 120},  {120, 150}, {144, 180}, {168, 210}, {192, 240},
               {288, 360}, {384, 480}, {97, 121},  {72, 120},  {1000, 480}};
  for (const auto& c : cases) EXPECT_EQ(ScaleOfDpi(c.dpi), c.scale) << c.dpi << " dpi";
}

// Scales are in 120ths, so "1.333" is 159.96 and rounds to 160. Unlike a dpi, a value beyond the
// limits is refused, not clamped. A sign makes the text "not a number", so "-2" never reaches the
// range check.
TEST(X11Scale, OverrideIsAPlainNumberFromOneToFour) {
  const struct {
    const char* text;
    std::optional<int> scale;
    const char* why;  // in the error when refused
  } cases[] = {
      {"1", 120, ""},
      {"1.25", 150, ""},
      {"1.5", 180, ""},
      {"2", 240, ""},
      {" 2 ", 240, ""},
      {"3", 360, ""},
      {"4", 480, ""},
      {"2.0", 240, ""},
      {"1.333", 160, ""},
      {"", {}, "not a number"},
      {"two", {}, "not a number"},
      {"2x", {}, "not a number"},
      {"-2", {}, "not a number"},
      {"+2", {}, "not a number"},
      {"1,5", {}, "not a number"},
      {"1.5.1", {}, "not a number"},
      {"inf", {}, "not a number"},
      {"0", {}, "outside 1 to 4"},
      {"0.5", {}, "outside 1 to 4"},
      {"4.5", {}, "outside 1 to 4"},
      {"192", {}, "outside 1 to 4"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message from an earlier refusal can't satisfy the checks below.
    std::string error;
    EXPECT_EQ(ParseScaleOverride(c.text, error), c.scale) << '"' << c.text << '"';
    // An accepted row has an empty why, which find() locates in any string, so this line checks
    // only the refused rows.
    EXPECT_NE(error.find(c.why), std::string::npos) << '"' << c.text << "\": " << error;
    // A refusal must also quote the text it was given, so that the user can recognise the setting.
    if (!c.scale) {
      EXPECT_NE(error.find(c.text), std::string::npos) << error;
    }
  }
}

// The override wins when it is valid; a refused one falls back to the
// resource (and says so); with neither the scale is 1.
TEST(X11Scale, OverrideThenResourceThenOne) {
  const std::string dpi192 = "Xft.dpi:\t192\n";
  const std::string noDpi = "Xcursor.size: 24\n";
  const struct {
    // Null stands for an unset override. An empty one counts as unset too: it yields the
    // resource's 240 with no error, though ParseScaleOverride itself refuses "".
    const char* override;
    // Null stands for no database at all, which must give the same 120 as one without an Xft.dpi
    // line.
    const std::string* resources;
    int scale;
    bool refused;
  } cases[] = {
      {nullptr, nullptr, 120, false},  {nullptr, &noDpi, 120, false}, {"", &dpi192, 240, false},
      {nullptr, &dpi192, 240, false},  {"1.5", &dpi192, 180, false},  {"1", &dpi192, 120, false},
      {"garbage", &dpi192, 240, true}, {"9", nullptr, 120, true},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(ChooseScale(c.override, c.resources, error), c.scale)
        << (c.override ? c.override : "(no override)");
    // The error is the only sign of a refusal, as the scale returned is valid either way:
    // "garbage" gives 240 from the resource, and "9" with no resource gives 120.
    EXPECT_EQ(!error.empty(), c.refused) << error;
  }
}

}  // namespace

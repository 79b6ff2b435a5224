/*
 * Holds the reference colours for the status bar's background, separator and grip, and hands them
 * out one pixel at a time. The first two are full tables indexed by row, while the grip is
 * computed from a short list of dot positions. ToArgb packs such a colour into one word without
 * changing its channels.
 */
#include "StatusBarTables.h"

#include <cassert>

namespace sbtables {
namespace {

// One entry per row from the top. The jump between rows 9 and 10 is where the light upper half
// meets the darker lower one.
constexpr Rgba8 kMain[kMainHeight] = {
    {77, 123, 167, 255},  {237, 245, 250, 255}, {213, 226, 238, 255}, {213, 226, 238, 255},
    {209, 226, 239, 255}, {203, 224, 239, 255}, {197, 222, 240, 255}, {190, 221, 240, 255},
    {183, 219, 241, 255}, {182, 223, 244, 255}, {128, 181, 233, 255}, {131, 183, 234, 255},
    {136, 186, 234, 255}, {140, 190, 236, 255}, {143, 193, 238, 255}, {146, 197, 239, 255},
    {149, 200, 241, 255}, {153, 204, 243, 255}, {158, 208, 245, 255}, {163, 212, 247, 255},
    {169, 216, 250, 255}, {175, 220, 251, 255}};

// Each row is the dark pixel, then the light one. Both are opaque at row 10 and fade towards the
// ends, the dark one to alpha 100 at the top and 116 at the bottom. The halves are not mirror
// images, so every row is listed.
constexpr Rgba8 kSeparator[kSeparatorHeight][kSeparatorWidth] = {
    {{30, 48, 65, 100}, {93, 96, 99, 99}},       {{35, 56, 77, 116}, {108, 111, 115, 115}},
    {{40, 65, 88, 133}, {127, 131, 135, 134}},   {{46, 73, 100, 151}, {142, 147, 152, 151}},
    {{52, 82, 112, 170}, {160, 166, 171, 170}},  {{57, 91, 124, 188}, {176, 182, 188, 187}},
    {{62, 98, 134, 203}, {192, 199, 205, 204}},  {{67, 107, 145, 220}, {206, 213, 220, 219}},
    {{71, 113, 153, 233}, {220, 228, 235, 234}}, {{74, 119, 161, 246}, {231, 238, 246, 246}},
    {{77, 123, 167, 255}, {239, 247, 255, 255}}, {{74, 119, 161, 246}, {230, 237, 245, 245}},
    {{71, 113, 154, 235}, {220, 228, 235, 234}}, {{66, 106, 144, 220}, {207, 214, 221, 220}},
    {{62, 99, 135, 204}, {193, 200, 206, 205}},  {{57, 91, 124, 187}, {177, 183, 189, 188}},
    {{52, 82, 112, 170}, {160, 166, 171, 169}},  {{46, 74, 100, 151}, {142, 146, 151, 150}},
    {{40, 65, 88, 133}, {126, 130, 134, 133}},   {{35, 56, 77, 116}, {110, 113, 117, 116}}};

// Top-left corner of each dot: the core pixel, with its shadow filling the
// rest of the 2 x 2 square.
constexpr int kGripDots[6][2] = {{16, 8}, {12, 12}, {16, 12}, {8, 16}, {12, 16}, {16, 16}};
// Already multiplied by alpha, so painting adds only the uncovered background. Over main row 10,
// red becomes 48 + 128 * 31 / 255, about 64.
constexpr Rgba8 kDotCore{48, 71, 103, 224};
constexpr Rgba8 kDotShadow{8, 12, 18, 43};

}  // namespace

Rgba8 MainPixel(int Row) {
  // The assertion vanishes when NDEBUG is defined, so callers must keep the row within 0 to 21
  // themselves.
  assert(Row >= 0 && Row < kMainHeight);
  return kMain[Row];
}

Rgba8 SeparatorPixel(int X, int Row) {
  assert(X >= 0 && X < kSeparatorWidth && Row >= 0 && Row < kSeparatorHeight);
  return kSeparator[Row][X];
}

Rgba8 GripPixel(int X, int Y) {
  for (const auto& dot : kGripDots) {
    // The core has to be tested first because it also lies inside the square tested next. For the
    // first dot (16, 8) is core, (17, 9) is shadow and (18, 8) belongs to no dot.
    if (X == dot[0] && Y == dot[1]) return kDotCore;
    if (X >= dot[0] && X <= dot[0] + 1 && Y >= dot[1] && Y <= dot[1] + 1) return kDotShadow;
  }
  return {};
}

std::uint32_t ToArgb(Rgba8 Colour) {
  // The casts come before the shifts so that a high alpha is shifted as an unsigned value. Main
  // row 0 gives 0xFF4D7BA7.
  return std::uint32_t(Colour.a) << 24 | std::uint32_t(Colour.r) << 16 |
         std::uint32_t(Colour.g) << 8 | Colour.b;
}

}  // namespace sbtables

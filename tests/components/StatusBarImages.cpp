#include "StatusBarImages.h"

#include <algorithm>
#include <cmath>

namespace brixtest {

namespace {

const Rgb kMainRows[22] = {{77, 123, 167},  {237, 245, 250}, {213, 226, 238}, {213, 226, 238},
                           {209, 226, 239}, {203, 224, 239}, {197, 222, 240}, {190, 221, 240},
                           {183, 219, 241}, {182, 223, 244}, {128, 181, 233}, {131, 183, 234},
                           {136, 186, 234}, {140, 190, 236}, {143, 193, 238}, {146, 197, 239},
                           {149, 200, 241}, {153, 204, 243}, {158, 208, 245}, {163, 212, 247},
                           {169, 216, 250}, {175, 220, 251}};

const Rgba kSeparator[20][2] = {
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

const POINT kGripDots[] = {{16, 8}, {12, 12}, {16, 12}, {8, 16}, {12, 16}, {16, 16}};
constexpr Rgba kDotCore{48, 71, 103, 224};
constexpr Rgba kDotShadow{8, 12, 18, 43};

std::uint32_t Argb(Rgba p) {
  return (std::uint32_t(p.a) << 24) | (std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) |
         std::uint32_t(p.b);
}

std::unique_ptr<TBitmap> Image(int Width, int Height, TPixelFormat Format) {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(Format);
  image->SetSize(Width, Height);
  return image;
}

}  // namespace

Rgb MainRow(int Row) { return kMainRows[Row]; }

std::unique_ptr<TBitmap> MainImage() {
  auto image = Image(1, 22, pf24bit);
  for (int y = 0; y < 22; ++y) {
    const Rgb c = kMainRows[y];
    image->Pixels().SetPixel(0, y, Argb({c.r, c.g, c.b, 255}));
  }
  image->Modified();
  return image;
}

Rgba SeparatorPixel(int X, int Y) { return kSeparator[Y][X]; }

std::unique_ptr<TBitmap> SeparatorImage() {
  auto image = Image(2, 20, pf32bit);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 2; ++x) image->Pixels().SetPixel(x, y, Argb(kSeparator[y][x]));
  }
  image->Modified();
  return image;
}

Rgba GripPixel(int X, int Y) {
  for (const POINT& dot : kGripDots) {
    if (X == dot.x && Y == dot.y) return kDotCore;
    if (X >= dot.x && X <= dot.x + 1 && Y >= dot.y && Y <= dot.y + 1) return kDotShadow;
  }
  return {};
}

std::unique_ptr<TBitmap> GripImage() {
  auto image = Image(20, 20, pf32bit);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) image->Pixels().SetPixel(x, y, Argb(GripPixel(x, y)));
  }
  image->Modified();
  return image;
}

std::unique_ptr<TBitmap> SolidImage(int Width, int Height, std::uint32_t Argb) {
  auto image = Image(Width, Height, pf32bit);
  image->Pixels().Fill(Argb);
  image->Modified();
  return image;
}

Rgb ToRgb(std::uint32_t Argb) {
  return {int((Argb >> 16) & 0xFF), int((Argb >> 8) & 0xFF), int(Argb & 0xFF)};
}

Rgb BlendOver(Rgba Src, Rgb Dst) {
  auto channel = [&](int s, int d) {
    return std::min(255, int(std::lround(s + d * (255.0 - Src.a) / 255.0)));
  };
  return {channel(Src.r, Dst.r), channel(Src.g, Dst.g), channel(Src.b, Dst.b)};
}

}  // namespace brixtest

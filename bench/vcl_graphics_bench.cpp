// The framework graphics on a status-bar paint's path: the canvas font taken
// from the control's font once per panel, an icon drawn through the canvas,
// and a picture's stored Data read back as a definition does.
#include <benchmark/benchmark.h>

#include "Bitmap.h"
#include "Canvas.h"
#include "Font.h"
#include "Icon.h"
#include "Picture.h"
#include "WinGdi.h"

namespace {

// A 16 x 16 icon payload ("TIcon" + ICO file), 32-bit, half of it transparent.
std::vector<std::uint8_t> IconPayload() {
  std::vector<std::uint8_t> b = {5, 'T', 'I', 'c', 'o', 'n', 0, 0, 1,  0,
                                 1, 0,   16,  16,  0,   0,   1, 0, 32, 0};
  const std::uint32_t size = 40 + 16 * 16 * 4 + 16 * 4;
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(size >> (8 * i)));
  for (std::uint32_t v : {22u, 40u, 16u, 32u}) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  for (std::uint8_t v : {1, 0, 32, 0}) b.push_back(v);
  b.resize(b.size() + 24, 0);
  for (int p = 0; p < 16 * 16; ++p) {
    const std::uint8_t a = (p % 16) < 8 ? 255 : 0;
    for (std::uint8_t v : {std::uint8_t(40), std::uint8_t(90), std::uint8_t(200), a})
      b.push_back(v);
  }
  for (int row = 0; row < 16; ++row)
    for (std::uint8_t v : {0x00, 0xFF, 0x00, 0x00}) b.push_back(v);
  return b;
}

// The paint's per-panel font step: an unchanged font assigned again, then
// text drawn through a context fetched before.
void AssignSameFontAndDrawText(benchmark::State& state) {
  TFont barFont;
  barFont.SetName("Segoe UI");
  barFont.SetCharset(204);
  TBitmap target;
  target.SetSize(432, 22);
  TCanvas* canvas = target.Canvas();
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  for (auto _ : state) {
    canvas->SetFont(&barFont);
    RECT r{289, 0, 368, 22};
    DrawTextA(dc, "12:34:56", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS);
  }
}
BENCHMARK(AssignSameFontAndDrawText);

void AssignSameFontOnly(benchmark::State& state) {
  TFont barFont;
  barFont.SetName("Segoe UI");
  TBitmap target;
  target.SetSize(8, 8);
  TCanvas* canvas = target.Canvas();
  canvas->Handle();
  for (auto _ : state) canvas->SetFont(&barFont);
}
BENCHMARK(AssignSameFontOnly);

void DrawIconThroughCanvas(benchmark::State& state) {
  TPicture picture;
  picture.ReadDataBytes(IconPayload());
  TBitmap target;
  target.SetSize(432, 22);
  TCanvas* canvas = target.Canvas();
  for (auto _ : state) {
    canvas->Draw(2, 3, picture.Graphic());
    benchmark::DoNotOptimize(target.Pixels().Data());
  }
}
BENCHMARK(DrawIconThroughCanvas);

void ReadPictureData(benchmark::State& state) {
  const std::vector<std::uint8_t> payload = IconPayload();
  TPicture picture;
  for (auto _ : state) picture.ReadDataBytes(payload);
}
BENCHMARK(ReadPictureData);

}  // namespace

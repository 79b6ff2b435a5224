// The framework graphics on a status-bar paint's path: the canvas font taken
// from the control's font once per panel, an icon drawn through the canvas,
// and a picture's stored Data read back as a definition does.
#include <benchmark/benchmark.h>

#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/Picture.h>

#include "IconPayload.h"

namespace {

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

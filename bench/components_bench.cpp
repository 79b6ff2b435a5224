// A full paint of the status bar on a headless window: background, four
// panels with icons and texts, three separators and the grip.
#include <benchmark/benchmark.h>

#include <memory>

#include <brix/components/BrixStatusBar.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/Picture.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "IconPayload.h"

namespace {

std::unique_ptr<TBitmap> Image(int Width, int Height, std::uint32_t Argb) {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(Width, Height);
  image->Pixels().Fill(Argb);
  image->Modified();
  return image;
}

class TBenchBar : public TBrixStatusBar {
 public:
  using TBrixStatusBar::TBrixStatusBar;
  // Calls Paint directly, which keeps invalidation and message handling out of the timed loop.
  void PaintNow() { Paint(); }
};

void FullPaint(benchmark::State& state) {
  win::UseHeadlessDisplay();
  const int width = int(state.range(0));
  auto* form = new TForm(nullptr, 0);
  form->SetClientWidth(width);
  form->SetClientHeight(100);
  auto* bar = new TBenchBar(form);
  bar->SetParent(form);
  bar->SetAlign(alBottom);
  // A single column as high as the bar, with alpha 255. The separator and the grip below have
  // alpha 128 and 32, so they are translucent.
  bar->MainBitmap()->Assign(Image(1, 22, 0xFF80B0E0).get());
  bar->SeparatorBitmap()->Assign(Image(2, 20, 0x80404040).get());
  bar->GripBitmap()->Assign(Image(20, 20, 0x20101010).get());
  bar->Font()->SetName("Segoe UI");
  bar->Font()->SetCharset(204);
  const auto icon = IconPayload();
  const int widths[] = {80, 40, 150, 100};
  const char* texts[] = {"Panel1", "", "", "12:34:56"};
  for (int i = 0; i < 4; ++i) {
    TBrixStatusPanel* panel = bar->Panels()->Add();
    panel->SetWidth(widths[i]);
    panel->SetText(texts[i]);
    panel->SetAlignment(i == 0 ? taLeftJustify : taRightJustify);
    // Panel 1 gets an icon without text, and panel 2 gets neither.
    if (i != 2) panel->Picture()->ReadDataBytes(icon);
  }
  // The images were assigned to the bar's own bitmaps, not passed to SetMainBitmap, which would
  // also have set the height.
  bar->SetHeight(22);
  form->Show();
  bar->PaintNow();  // the first paint looks the font up
  for (auto _ : state) bar->PaintNow();
  // Device contexts are released while the bar's window still exists; the delete comes after.
  FreeDeviceContexts();
  // The form has no owner and is deleted by hand; it owns the bar, which goes with it.
  delete form;
  win::UseHeadlessDisplay();
}
BENCHMARK(FullPaint)->Arg(432)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace

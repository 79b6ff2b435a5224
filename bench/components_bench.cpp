// A full paint of the status bar on a headless window: background, four
// panels with icons and texts, three separators and the grip.
#include <benchmark/benchmark.h>

#include <memory>

#include "Bitmap.h"
#include "BrixStatusBar.h"
#include "ControlCanvas.h"
#include "Font.h"
#include "Form.h"
#include "Picture.h"
#include "WindowSystem.h"

namespace {

// A picture payload holding a 16 x 16 32-bit icon, half of it transparent.
std::vector<std::uint8_t> IconPayload() {
  std::vector<std::uint8_t> b = {5, 'T', 'I', 'c', 'o', 'n', 0, 0, 1,  0,
                                 1, 0,   16,  16,  0,   0,   1, 0, 32, 0};
  const std::uint32_t size = 40 + 16 * 16 * 4 + 16 * 4;
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(size >> (8 * i)));
  for (std::uint32_t v : {22u, 40u, 16u, 32u})
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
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
    if (i != 2) panel->Picture()->ReadDataBytes(icon);
  }
  bar->SetHeight(22);
  form->Show();
  bar->PaintNow();  // the first paint looks the font up
  for (auto _ : state) bar->PaintNow();
  FreeDeviceContexts();
  delete form;
  win::UseHeadlessDisplay();
}
BENCHMARK(FullPaint)->Arg(432)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace

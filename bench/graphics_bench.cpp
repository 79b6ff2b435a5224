// The status bar's drawing primitives at the sizes one paint uses, each next
// to a plain memset/memcpy of the same destination area as the floor.
#include <benchmark/benchmark.h>

#include <cstring>

#include <brix/graphics/Face.h>
#include <brix/graphics/WinGdi.h>

namespace {

using gfx::DeviceContext;
using gfx::Surface;

constexpr int kBarHeight = 22;
constexpr BLENDFUNCTION kBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Builds a vertical ramp that is faintest in the top row and reaches the full alpha in the bottom
// one.
Surface Gradient(int w, int h, std::uint32_t alpha) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For h = 22 and alpha = 255 the top row gets 255 * 1 / 22 = 11 and the bottom row 255.
      const std::uint32_t a = (alpha * std::uint32_t(y + 1)) / std::uint32_t(h);
      // The colours are derived from a and never exceed it, because AC_SRC_ALPHA expects
      // premultiplied pixels. An alpha of 11 gives 11, 5, 3 and 11.
      s.SetPixel(x, y, a << 24 | (a / 2) << 16 | (a / 3) << 8 | a);
    }
  return s;
}

void StretchBackground(benchmark::State& state) {
  const int width = int(state.range(0));
  Surface column = Gradient(1, kBarHeight, 255), bar(width, kBarHeight);
  DeviceContext to(&bar), from(&column);
  for (auto _ : state) {
    // Source and destination heights match, so the stretch is horizontal only and each row repeats
    // one source pixel.
    StretchBlt(&to, 0, 0, width, kBarHeight, &from, 0, 0, 1, kBarHeight, SRCCOPY);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK(StretchBackground)->Arg(432)->Arg(3840);

void MemsetBackground(benchmark::State& state) {
  const int width = int(state.range(0));
  Surface bar(width, kBarHeight);
  for (auto _ : state) {
    // One value per row mirrors the stretched column, where a row also holds a single colour.
    for (int y = 0; y < kBarHeight; ++y) std::memset(bar.Row(y), y, std::size_t(width) * 4);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK(MemsetBackground)->Arg(432)->Arg(3840);

void AlphaBlendImage(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  Surface image = Gradient(w, h, 255), bar(432, kBarHeight, 0xFF93BDE3);
  DeviceContext to(&bar), from(&image);
  for (auto _ : state) {
    // The image sits on the bar's bottom edge: a height of 20 starts at row 2. At x = 400 the
    // widest image ends at 420, inside the 432 pixels.
    GdiAlphaBlend(&to, 400, kBarHeight - h, w, h, &from, 0, 0, w, h, kBlend);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK(AlphaBlendImage)->Args({2, 20})->Args({20, 20});

void MemcpyImage(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  Surface image = Gradient(w, h, 255), bar(432, kBarHeight);
  for (auto _ : state) {
    // Row offsets count pixels while memcpy counts bytes, hence 400 without a factor and w with 4.
    for (int y = 0; y < h; ++y)
      std::memcpy(bar.Row(kBarHeight - h + y) + 400, image.Row(y), std::size_t(w) * 4);
    benchmark::DoNotOptimize(bar.Data());
  }
}
// The 16 x 16 case is the floor for DrawIcon16.
BENCHMARK(MemcpyImage)->Args({2, 20})->Args({20, 20})->Args({16, 16});

void DrawPanelText(benchmark::State& state, const char* text) {
  // The face is fetched before the loop, so the lookup is not part of the measured time.
  const gfx::Face& face =
      gfx::GetFace({"Segoe UI", -11, false, false, false, false, RUSSIAN_CHARSET});
  Surface bar(432, kBarHeight, 0xFF93BDE3);
  DeviceContext dc(&bar);
  dc.SetFont(&face);
  SetBkMode(&dc, TRANSPARENT);
  SetTextColor(&dc, RGB(36, 58, 100));
  for (auto _ : state) {
    RECT r{289, 0, 368, kBarHeight};
    DrawTextA(&dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_RIGHT);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK_CAPTURE(DrawPanelText, Panel1, "Panel1");
BENCHMARK_CAPTURE(DrawPanelText, Clock, "09:05:03");

void MemsetTextArea(benchmark::State& state) {
  Surface bar(432, kBarHeight);
  for (auto _ : state) {
    // The same area as the text rectangle: columns 289 to 368 are 79 pixels of 4 bytes.
    for (int y = 0; y < kBarHeight; ++y) std::memset(bar.Row(y) + 289, 0, 79 * 4);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK(MemsetTextArea);

void DrawIcon16(benchmark::State& state) {
  const gfx::IconImage icon{Gradient(16, 16, 255), 32};
  Surface bar(432, kBarHeight, 0xFF93BDE3);
  DeviceContext dc(&bar);
  for (auto _ : state) {
    // A top of 3 centres the icon, leaving (22 - 16) / 2 = 3 rows above and below.
    DrawIconImage(&dc, 272, 3, icon);
    benchmark::DoNotOptimize(bar.Data());
  }
}
BENCHMARK(DrawIcon16);

}  // namespace

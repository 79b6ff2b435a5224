// The demo's own figures, each beside a floor measured in the same run:
// - one full paint of the demo's status bar (stored images, four panels, the
//   clock text) at 432 x 22 and 3840 x 22, next to a memset and a memcpy of
//   the bar's bytes (counters x_memset / x_memcpy: how many times slower the
//   paint is; targets 15x at 432 and 6x at 3840);
// - the same paint as the window system runs it (invalidate, paint message,
//   present);
// - the CPU time of a whole timer tick of the shown form (clock text,
//   progress bar, repaints; target 200 us);
// - a full paint of the demo's window at scales 1, 1.5 and 2 against the
//   same paint at scale 1 (goal at 2: within 4.5 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include <brix/vcl/Application.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "Unit1.h"

namespace {

// CPU time of this thread: the machines these run on are shared, and wall
// time would count the other processes' turns.
double CpuNs() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Best CPU time of one Op call over a few rounds, so that a stray cache
// flush or interrupt does not raise the floor.
template <class Op>
double BestNs(Op&& op) {
  constexpr int kRounds = 7;
  constexpr int kReps = 400;
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    const double start = CpuNs();
    for (int rep = 0; rep < kReps; ++rep) op(rep);
    best = std::min(best, (CpuNs() - start) / kReps);
  }
  return best;
}

struct Floors {
  double MemsetNs;
  double MemcpyNs;
};

Floors MeasureFloors(std::size_t Bytes) {
  std::vector<std::uint8_t> dst(Bytes), src(Bytes, 0x5A);
  Floors floors;
  floors.MemsetNs = BestNs([&](int rep) {
    std::memset(dst.data(), rep, Bytes);
    benchmark::ClobberMemory();
  });
  floors.MemcpyNs = BestNs([&](int) {
    std::memcpy(dst.data(), src.data(), Bytes);
    benchmark::ClobberMemory();
  });
  return floors;
}

// The demo's form as the program shows it, on a fresh headless display
// wide enough for the asked client width, at a device scale (in 120ths); its
// status bar follows that width.
TForm1* ShowDemo(int ClientWidth, int Scale = 120) {
  win::HeadlessDisplay& display = win::UseHeadlessDisplay();
  display.SetScreenSize({ClientWidth + 400, 1080});
  display.SetScale(Scale);
  Application->CreateForm(Form1);
  Form1->SetClientWidth(ClientWidth);
  Form1->Show();
  Application->ProcessMessages();
  FreeDeviceContexts();
  return Form1;
}

void CloseDemo() {
  FreeDeviceContexts();
  Application->DestroyComponents();
  Form1 = nullptr;
  win::UseHeadlessDisplay();
}

// LoopCpuNs: the CPU time of the whole benchmark loop.
void ReportAgainstFloors(benchmark::State& state, double LoopCpuNs, std::size_t Bytes) {
  const Floors floors = MeasureFloors(Bytes);
  const double perPaint = LoopCpuNs / double(state.iterations());
  state.counters["bytes"] = double(Bytes);
  state.counters["memset_ns"] = floors.MemsetNs;
  state.counters["memcpy_ns"] = floors.MemcpyNs;
  state.counters["x_memset"] = perPaint / floors.MemsetNs;
  state.counters["x_memcpy"] = perPaint / floors.MemcpyNs;
}

// Paint straight onto the bar's window, as a setter that paints at once does
// (SetIconY paints outside any paint message).
void DemoStatusBarPaint(benchmark::State& state) {
  TForm1* form = ShowDemo(int(state.range(0)));
  TBrixStatusBar* bar = form->BrixStatusBar1;
  if (bar->Width() != state.range(0) || bar->Height() != 22) {
    state.SkipWithError("the status bar did not take the asked size");
  }
  const std::size_t bytes = std::size_t(bar->Width()) * bar->Height() * 4;
  const int iconY = bar->IconY();
  const double start = CpuNs();
  for (auto _ : state) bar->SetIconY(iconY);
  ReportAgainstFloors(state, CpuNs() - start, bytes);
  CloseDemo();
}
BENCHMARK(DemoStatusBarPaint)->Arg(432)->Arg(3840)->Unit(benchmark::kMicrosecond);

// The paint as a panel change triggers it: invalidate, the paint message,
// Paint, then the present of the bar's rectangle.
void DemoStatusBarRepaint(benchmark::State& state) {
  TForm1* form = ShowDemo(int(state.range(0)));
  TBrixStatusBar* bar = form->BrixStatusBar1;
  const std::size_t bytes = std::size_t(bar->Width()) * bar->Height() * 4;
  const double start = CpuNs();
  for (auto _ : state) bar->Repaint();
  ReportAgainstFloors(state, CpuNs() - start, bytes);
  CloseDemo();
}
BENCHMARK(DemoStatusBarRepaint)->Arg(432)->Arg(3840)->Unit(benchmark::kMicrosecond);

// One full paint of the demo's window at a device scale: the whole form
// and its children invalidated and painted at once (what a change of scale
// runs), then presented. Its floor is the same paint at scale 1, measured
// after the loop on a window of its own (x_scale1: how many times the
// scale-1 cost; 2x has four times the pixels, the goal is 4.5x).
void RedrawWhole(TForm1* Form) {
  RedrawWindow(Form->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  FreeDeviceContexts();
}

void DemoWindowPaint(benchmark::State& state) {
  const int scale = int(state.range(0));
  TForm1* form = ShowDemo(432, scale);
  const double start = CpuNs();
  for (auto _ : state) RedrawWhole(form);
  const double perPaint = (CpuNs() - start) / double(state.iterations());
  CloseDemo();
  TForm1* plain = ShowDemo(432, 120);
  const double scale1Ns = BestNs([plain](int) { RedrawWhole(plain); });
  CloseDemo();
  state.counters["scale1_us"] = scale1Ns / 1000;
  state.counters["x_scale1"] = perPaint / scale1Ns;
  state.counters["target_x"] = scale == 120 ? 1 : 4.5;
}
BENCHMARK(DemoWindowPaint)->Arg(120)->Arg(180)->Arg(240)->Unit(benchmark::kMicrosecond);

// The plain floors on their own rows, for reading beside the paints.
void FloorMemset(benchmark::State& state) {
  std::vector<std::uint8_t> dst(std::size_t(state.range(0)));
  int value = 0;
  for (auto _ : state) {
    std::memset(dst.data(), ++value, dst.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(FloorMemset)->Arg(432 * 22 * 4)->Arg(3840 * 22 * 4);

void FloorMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> dst(std::size_t(state.range(0))), src(dst.size(), 0x5A);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), dst.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(FloorMemcpy)->Arg(432 * 22 * 4)->Arg(3840 * 22 * 4);

// One whole tick of the shown form: the clock moves a second on, the loop
// handles the timer message (clock text, progress step, the bar's repaint)
// and the progress window's own paint that follows. Its floor is one bare
// paint of the bar (paint_us, x_paint: what the tick adds to the paint it
// cannot avoid).
void DemoTimerTick(benchmark::State& state) {
  TForm1* form = ShowDemo(432);
  auto& display = static_cast<win::HeadlessDisplay&>(win::CurrentDisplay());
  int ticks = 0;
  AnsiString last = form->BrixStatusBar1->Panels()->Items(3)->Text();
  const double start = CpuNs();
  for (auto _ : state) {
    display.AdvanceClock(1000);
    Application->ProcessMessages();
    FreeDeviceContexts();
    const AnsiString& now = form->BrixStatusBar1->Panels()->Items(3)->Text();
    ticks += now != last;
    last = now;
  }
  const double perTick = (CpuNs() - start) / double(state.iterations());
  if (ticks != state.iterations()) state.SkipWithError("not every iteration ticked once");
  TBrixStatusBar* bar = form->BrixStatusBar1;
  const double paintNs = BestNs([bar](int) { bar->SetIconY(bar->IconY()); });
  state.counters["paint_us"] = paintNs / 1000;
  state.counters["x_paint"] = perTick / paintNs;
  state.counters["target_us"] = 200;
  CloseDemo();
}
BENCHMARK(DemoTimerTick)->Unit(benchmark::kMicrosecond);

}  // namespace

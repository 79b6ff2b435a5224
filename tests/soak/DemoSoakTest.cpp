// The demo's form ticking on the headless display with a clock that moves a
// second per step. Once the first ticks have filled every cache (glyphs of
// all digits, fonts, device contexts), the heap in use must stay flat; a
// leak of even a few bytes per tick shows after 99,000 more. Sanitizer builds
// run fewer ticks (the heap figures come from their own allocator there) and
// leave leaks to LeakSanitizer at exit.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>

#include <brix/vcl/Application.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "Unit1.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr int kTicks = kSanitized ? 5'000 : 100'000;
constexpr int kWarmUpTicks = 1'000;
// Allocator bookkeeping may shift a little; a leak of one small block per
// tick would be 99,000 blocks.
constexpr std::size_t kSlackBytes = 64 * 1024;

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

class DemoSoakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display = &win::UseHeadlessDisplay();
    win::WallClock start;
    start.year = 2024;
    start.month = 3;
    start.day = 14;
    start.hour = 12;
    Display->SetLocalTime(start);
    Application->CreateForm(Form1);
    Form1->Show();
    Application->ProcessMessages();
  }

  void TearDown() override {
    FreeDeviceContexts();
    Application->DestroyComponents();
    Form1 = nullptr;
    win::UseHeadlessDisplay();
  }

  void Tick(int Count) {
    for (int i = 0; i < Count; ++i) {
      Display->AdvanceClock(1000);
      Application->ProcessMessages();
      FreeDeviceContexts();
    }
  }

  win::HeadlessDisplay* Display = nullptr;
};

// The position the progress bar holds after `Ticks` more ticks from Start.
int ProgressAfter(int Start, int Ticks) {
  int position = Start;
  for (int i = 0; i < Ticks; ++i) position = position == 100 ? 0 : std::min(position + 10, 100);
  return position;
}

AnsiString ClockAfter(int Seconds) {
  const int daySeconds = (12 * 3600 + Seconds) % 86400;
  SYSTEMTIME time{};
  time.wHour = WORD(daySeconds / 3600);
  time.wMinute = WORD(daySeconds / 60 % 60);
  time.wSecond = WORD(daySeconds % 60);
  return ClockText(time);
}

TEST_F(DemoSoakTest, TicksKeepTheHeapFlatAndTheFormCurrent) {
  const int startPosition = Form1->VProgressBar1->Position();
  Tick(kWarmUpTicks);
  const std::size_t warm = HeapInUse();
  Tick(kTicks - kWarmUpTicks);
  [[maybe_unused]] const std::size_t soaked = HeapInUse();

#ifndef BRIX_SANITIZED
  EXPECT_LE(soaked, warm + kSlackBytes) << "the heap grew by " << (soaked - warm) << " bytes over "
                                        << kTicks - kWarmUpTicks << " ticks";
#endif
  // Every step was one tick: the clock and the progress bar are where
  // exactly kTicks ticks leave them.
  EXPECT_EQ(Form1->BrixStatusBar1->Panels()->Items(3)->Text(), ClockAfter(kTicks));
  EXPECT_EQ(Form1->VProgressBar1->Position(), ProgressAfter(startPosition, kTicks));
}

}  // namespace

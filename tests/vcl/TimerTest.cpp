/*
 * Checks when a timer starts, ticks and stops, using the headless clock so that no real time
 * passes. A timer runs only while it is enabled and has both a nonzero interval and a handler, so
 * setting the handler is usually what starts it. Wait advances the clock and then processes
 * messages, which delivers the ticks.
 */
#include <gtest/gtest.h>

#include <memory>

#include <brix/vcl/Timer.h>

#include "VclFixture.h"

namespace {

class TimerTest : public VclTest {
 protected:
  void TearDown() override {
    // Tests lower this limit to 0 or 1; restoring it keeps later tests able to start timers.
    win::SetTimerLimit(1000);
    VclTest::TearDown();
  }

  // Lets the headless clock run for Ms and handles what comes due.
  void Wait(std::uint64_t Ms) {
    Display->AdvanceClock(Ms);
    Application->ProcessMessages();
  }
};

TEST_F(TimerTest, Defaults) {
  TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_FALSE(timer.Running());
}

TEST_F(TimerTest, TicksWithItselfAsSender) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, &timer);
    ++ticks;
  });
  EXPECT_TRUE(timer.Running());
  // One millisecond short of the default interval, so the next Wait(1) lands exactly on the first
  // tick.
  Wait(999);
  EXPECT_EQ(ticks, 0);
  Wait(1);
  EXPECT_EQ(ticks, 1);
  Wait(1000);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTest, StartsOnlyEnabledWithAnIntervalAndAHandler) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetEnabled(false);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  EXPECT_FALSE(timer.Running());
  timer.SetEnabled(true);
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
  timer.SetInterval(250);
  EXPECT_TRUE(timer.Running());
  Wait(250);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, NoTimerLeftRaisesOutOfResources) {
  // Construction succeeds even at a limit of 0, because without a handler no timer is requested
  // yet.
  win::SetTimerLimit(0);
  TTimer timer(nullptr);
  try {
    timer.SetOnTimer([](TObject*) {});
    FAIL() << "no exception";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  EXPECT_FALSE(timer.Running());
}

TEST_F(TimerTest, DestroyingTheTimerStopsIt) {
  int ticks = 0;
  auto timer = std::make_unique<TTimer>(nullptr);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  timer.reset();
  Wait(5000);
  EXPECT_EQ(ticks, 0);
  // Its timer slot is free again.
  win::SetTimerLimit(1);
  TTimer other(nullptr);
  EXPECT_NO_THROW(other.SetOnTimer([](TObject*) {}));
}

}  // namespace

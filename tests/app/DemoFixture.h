// The headless application fixture with a known wall clock, and the demo's
// globals cleared afterwards.
#pragma once

#include "HeadlessAppTest.h"
#include "Unit1.h"

class DemoTest : public HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    SetClock(12, 0, 0);
    FSavedTimerLimit = win::TimerLimit();
  }

  void TearDown() override {
    HeadlessAppTest::TearDown();
    win::SetTimerLimit(FSavedTimerLimit);
    InitProc = nullptr;
    Form1 = nullptr;
  }

  void SetClock(int Hour, int Minute, int Second) {
    win::WallClock time;
    time.year = 2024;
    time.month = 3;
    time.day = 14;
    time.hour = Hour;
    time.minute = Minute;
    time.second = Second;
    Display->SetLocalTime(time);
  }

  // The main form as the entry creates it, shown as the loop would show it.
  void CreateAndShow() {
    Application->CreateForm(Form1);
    Form1->Show();
    Application->ProcessMessages();
  }

  // Lets the clock run on by `Ms` and handles whatever became due.
  void Elapse(std::uint64_t Ms) {
    Display->AdvanceClock(Ms);
    Application->ProcessMessages();
  }

  static AnsiString ClockPanelText() { return Form1->BrixStatusBar1->Panels()->Items(3)->Text(); }

 private:
  std::size_t FSavedTimerLimit = 0;
};

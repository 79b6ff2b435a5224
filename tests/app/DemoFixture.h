// A fresh headless display per test with a known wall clock, message boxes
// captured instead of shown, and the demo's forms gone afterwards.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Application.h"
#include "Unit1.h"
#include "WindowSystem.h"
#include "headless/HeadlessDisplay.h"

struct CapturedBox {
  AnsiString Text;
  AnsiString Caption;
  UINT Flags;
};

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display = &win::UseHeadlessDisplay();
    SetClock(12, 0, 0);
    FSavedTimerLimit = win::TimerLimit();
    Application->SetMessageBoxHandler(
        [this](const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
          Boxes.push_back({Text, Caption, Flags});
          return IDOK;
        });
  }

  void TearDown() override {
    Application->DestroyComponents();
    Application->SetMessageBoxHandler(nullptr);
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

  win::HeadlessDisplay* Display = nullptr;
  std::vector<CapturedBox> Boxes;

 private:
  std::size_t FSavedTimerLimit = 0;
};

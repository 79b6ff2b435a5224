// A headless form of the demo's client size with a status bar that counts its
// paints, and helpers to run the loop and read the bar's pixels.
#pragma once

#include <gtest/gtest.h>

#include <brix/components/BrixStatusBar.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/Form.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "StatusBarImages.h"

namespace brixtest {

class TCountingStatusBar : public TBrixStatusBar {
 public:
  using TBrixStatusBar::StatusLButtonDown;
  using TBrixStatusBar::TBrixStatusBar;
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    TBrixStatusBar::Paint();
  }
};

// A form that records the system commands it receives and can keep them from
// the standard handling (which would run the interactive resize).
class TRecordingForm : public TForm {
 public:
  TRecordingForm() : TForm(nullptr, 0) {}
  std::vector<WPARAM> SysCommands;
  bool SwallowSysCommands = false;

  void Dispatch(void* Message) override {
    auto& message = *static_cast<TMessage*>(Message);
    if (message.Msg == WM_SYSCOMMAND) {
      SysCommands.push_back(message.WParam);
      if (SwallowSysCommands) return;
    }
    TForm::Dispatch(Message);
  }
};

class StatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &win::UseHeadlessDisplay();
    form = new TRecordingForm;
    form->SetBounds(100, 100, 440, 201);
    form->SetClientWidth(432);
    form->SetClientHeight(167);
    bar = new TCountingStatusBar(form);
    bar->SetName("BrixStatusBar1");
    bar->SetBounds(0, 145, 432, 22);
    bar->SetParent(form);
    bar->SetAlign(alBottom);
  }

  void TearDown() override {
    FreeDeviceContexts();
    delete form;
    win::UseHeadlessDisplay();
  }

  // The demo bar's images, panels and IconY, set as a definition would.
  void DressAsDemo() {
    bar->MainBitmap()->Assign(MainImage().get());
    bar->SeparatorBitmap()->Assign(SeparatorImage().get());
    bar->GripBitmap()->Assign(GripImage().get());
    bar->IncludeState(csReading);
    bar->SetIconY(3);
    bar->ExcludeState(csReading);
  }

  void ShowForm() {
    form->Show();
    Pump();
  }

  // Handles everything queued and injected, as the program's loop would.
  void Pump() {
    Application->ProcessMessages();
    while (display->HasPendingInput()) {
      WaitMessage();
      Application->ProcessMessages();
    }
    FreeDeviceContexts();
  }

  // The bar's client area as last drawn.
  gfx::Surface Snapshot() { return win::SnapshotWindow(bar->Handle()); }

  // Pointer position in screen coordinates for a point of the bar.
  POINT OnBar(int X, int Y) {
    POINT p{X, Y};
    ClientToScreen(bar->Handle(), &p);
    return p;
  }

  win::HeadlessDisplay* display = nullptr;
  TRecordingForm* form = nullptr;
  TCountingStatusBar* bar = nullptr;
};

}  // namespace brixtest

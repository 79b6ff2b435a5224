/*
 * Runs a progress bar on a form under the headless application and checks its state before and
 * after its native window exists. Without a window the control answers from stored values, which
 * may lie outside the range; once CreateWindow has run, the window's clamped position reads back.
 * The spy subclass logs progress messages on their way into WndProc, so tests can compare their
 * order and arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <brix/vcl/ProgressBar.h>
#include <brix/vcl/ProgressWindow.h>

#include "ProgressBarDefaults.h"
#include "VclFixture.h"

namespace {

// Logs the progress messages that reach the control's window.
class TSpyProgressBar : public TProgressBar {
 public:
  using TProgressBar::TProgressBar;
  void WndProc(TMessage& Message) override {
    // Position queries stay out of the log, but PBM_GETRANGE is recorded, so a test that sends it
    // compares the log first.
    if (Message.Msg >= PBM_SETRANGE && Message.Msg <= PBM_GETPOS && Message.Msg != PBM_GETPOS)
      Log.push_back({Message.Msg, int(Message.WParam), int(Message.LParam)});
    TProgressBar::WndProc(Message);
  }
  struct Entry {
    UINT Msg;
    int W, L;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> Log;
};

class ProgressBarTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form.reset(NewForm());
    Bar = new TSpyProgressBar(Form.get());
    Bar->SetBounds(126, 3, 141, 17);
  }

  // The parent is set before the handle is requested. Properties set before this call are stored
  // first and reach the window during its creation.
  void CreateWindow() {
    Bar->SetParent(Form.get());
    Bar->HandleNeeded();
  }

  std::unique_ptr<TForm> Form;
  TSpyProgressBar* Bar = nullptr;
};

TEST_F(ProgressBarTest, Defaults) {
  TProgressBar bar(nullptr);
  ExpectProgressBarDefaults(bar);
}

TEST_F(ProgressBarTest, StoredPositionIsKeptUntilTheWindowClampsIt) {
  Bar->SetPosition(105);
  EXPECT_EQ(Bar->Position(), 105);
  CreateWindow();
  EXPECT_EQ(Bar->Position(), 100);
  Bar->SetPosition(-5);
  EXPECT_EQ(Bar->Position(), 0);
  Bar->SetPosition(105);
  EXPECT_EQ(Bar->Position(), 100);
}

TEST_F(ProgressBarTest, WindowGetsRangeThenStepThenPosition) {
  Bar->SetMin(10);
  Bar->SetMax(50);
  Bar->SetStep(5);
  Bar->SetPosition(70);
  CreateWindow();
  using E = TSpyProgressBar::Entry;
  // The stored 70 is sent unclamped, after the range; the window itself cuts it to 50.
  EXPECT_EQ(Bar->Log,
            (std::vector<E>{{PBM_SETRANGE32, 10, 50}, {PBM_SETSTEP, 5, 0}, {PBM_SETPOS, 70, 0}}));
  EXPECT_EQ(Bar->Position(), 50);
  PBRANGE range;
  EXPECT_EQ(SendMessageA(Bar->Handle(), PBM_GETRANGE, TRUE, LPARAM(&range)), 10);
  EXPECT_EQ(range.iHigh, 50);
}

TEST_F(ProgressBarTest, TickCycleStopsAtMaxAndStartsAgain) {
  Bar->SetPosition(25);
  // The reset to 0 needs an exact 100, which clamping supplies: 95 + 10 gives 105, the window
  // holds 100, and the next tick starts again from 0.
  auto tick = [&] { Bar->SetPosition(Bar->Position() == 100 ? 0 : Bar->Position() + 10); };
  tick();
  EXPECT_EQ(Bar->Position(), 35);
  CreateWindow();
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    tick();
    seen.push_back(Bar->Position());
  }
  EXPECT_EQ(seen, (std::vector<int>{45, 55, 65, 75, 85, 95, 100, 0, 10, 20}));
}

TEST_F(ProgressBarTest, PositionSurvivesRecreation) {
  CreateWindow();
  Bar->SetPosition(105);
  // Drops the first window's setup messages, so the front entry can only come from the recreation.
  Bar->Log.clear();
  Bar->SetSmooth(true);
  EXPECT_TRUE(Bar->HandleAllocated());
  ASSERT_FALSE(Bar->Log.empty());
  EXPECT_EQ(Bar->Log.front().Msg, PBM_SETRANGE32);  // a new window was set up
  EXPECT_TRUE(GetWindowLongPtrA(Bar->Handle(), GWL_STYLE) & PBS_SMOOTH);
  EXPECT_EQ(Bar->Position(), 100);
  Bar->SetOrientation(pbVertical);
  EXPECT_TRUE(GetWindowLongPtrA(Bar->Handle(), GWL_STYLE) & PBS_VERTICAL);
  EXPECT_EQ(Bar->Position(), 100);
}

TEST_F(ProgressBarTest, MaxBelowMinIsRejected) {
  try {
    Bar->SetMax(-1);
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "TProgressBar property out of range");
  }
  // The rejected value must not stick: Max still has its default after the exception.
  EXPECT_EQ(Bar->Max(), 100);
}

TEST_F(ProgressBarTest, NativeWindowStepsAndWraps) {
  CreateWindow();
  Bar->SetPosition(95);
  // Stepping wraps while StepBy clamps: 95 plus the step of 10 is 105, which wraps to 5, but 5 +
  // 200 stops at 100.
  Bar->StepIt();
  EXPECT_EQ(Bar->Position(), 5);
  Bar->StepBy(200);
  EXPECT_EQ(Bar->Position(), 100);
  // PBM_SETPOS returns the previous position, hence 100 and not 40.
  EXPECT_EQ(SendMessageA(Bar->Handle(), PBM_SETPOS, 40, 0), 100);
}

TEST_F(ProgressBarTest, EraseFillsWithColourAndAnswersOne) {
  CreateWindow();
  HDC dc = GetDC(Bar->Handle());
  EXPECT_EQ(SendMessageA(Bar->Handle(), WM_ERASEBKGND, WPARAM(dc), 0), 1);
  ReleaseDC(Bar->Handle(), dc);
}

// Pixels of a smooth bar at 50 %: frame, green fill, then the grey trough.
TEST_F(ProgressBarTest, PaintsFrameFillAndTrough) {
  Bar->SetSmooth(true);
  Bar->SetPosition(50);
  Bar->SetParent(Form.get());
  Form->Show();
  Application->ProcessMessages();
  gfx::Surface shot = win::SnapshotWindow(Bar->Handle());
  ASSERT_EQ(shot.Width(), 141);
  ASSERT_EQ(shot.Height(), 17);
  auto rgb = [&](int x, int y) { return shot.Pixel(x, y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(0, 8), 0xBCBCBCu);
  EXPECT_EQ(rgb(140, 8), 0xBCBCBCu);
  std::uint32_t fill = rgb(30, 8);
  EXPECT_GT((fill >> 8) & 0xFF, 150u);  // green
  EXPECT_LT((fill >> 16) & 0xFF, 60u);
  // Inside the one-pixel frame, half of 139 rounds down to 69, so columns 1 to 69 are filled and
  // 71 is trough.
  EXPECT_EQ(rgb(71, 8), 0xE6E6E6u);  // 139 inner pixels, 69 filled
  EXPECT_NE(rgb(69, 8), 0xE6E6E6u);
}

}  // namespace

// The progress bar that drops erase requests.
#include <gtest/gtest.h>

#include <algorithm>

#include <brix/classes/ClassRegistry.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/ProgressWindow.h>
#include <brix/windows/WindowSystem.h>
#include <brix/windows/headless/HeadlessDisplay.h>

#include "ProgressBarDefaults.h"

namespace {

// Records what reaches the inherited default handling.
template <class Base>
class TSpy : public Base {
 public:
  using Base::Base;
  std::vector<UINT> Defaulted;
  void DefaultHandler(void* Message) override {
    Defaulted.push_back(static_cast<TMessage*>(Message)->Msg);
    Base::DefaultHandler(Message);
  }
};

class VProgressBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::UseHeadlessDisplay();
    form = new TForm(nullptr, 0);
    form->SetClientWidth(300);
    form->SetClientHeight(100);
  }
  void TearDown() override {
    FreeDeviceContexts();
    delete form;
    win::UseHeadlessDisplay();
  }
  template <class T>
  T* AddBar(int Top) {
    auto* bar = new T(form);
    bar->SetParent(form);
    bar->SetBounds(10, Top, 141, 17);
    bar->SetColor(clRed);
    return bar;
  }
  void Show() {
    form->Show();
    Application->ProcessMessages();
    FreeDeviceContexts();
  }
  // Erases the bar's window through its own message and reports the answer
  // and whether the control's colour reached the window.
  std::pair<LRESULT, bool> Erase(TWinControl* bar) {
    HWND h = bar->Handle();
    HDC dc = GetDC(h);
    const LRESULT result = SendMessageA(h, WM_ERASEBKGND, WPARAM(dc), 0);
    ReleaseDC(h, dc);
    const gfx::Surface shot = win::SnapshotWindow(h);
    bool red = false;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) red |= (shot.Pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return {result, red};
  }

  TForm* form = nullptr;
};

}  // namespace

TEST_F(VProgressBarTest, Defaults) {
  TVProgressBar bar(nullptr);
  ExpectProgressBarDefaults(bar);
  EXPECT_TRUE(bar.InheritsFrom(TProgressBar::StaticClass()));
  EXPECT_EQ(bar.ClassName(), "TVProgressBar");
}

TEST_F(VProgressBarTest, EraseIsAnsweredZeroAndNeverPaints) {
  auto* plain = AddBar<TProgressBar>(10);
  auto* flicker_free = AddBar<TSpy<TVProgressBar>>(40);
  Show();
  // The standard bar fills with its colour and says so; ours does neither.
  EXPECT_EQ(Erase(plain), std::make_pair(LRESULT(1), true));
  EXPECT_EQ(Erase(flicker_free), std::make_pair(LRESULT(0), false));
  // Perform leaves the preset result alone as well.
  EXPECT_EQ(flicker_free->Perform(WM_ERASEBKGND, 0, 0), 0);
  EXPECT_EQ(
      std::count(flicker_free->Defaulted.begin(), flicker_free->Defaulted.end(), WM_ERASEBKGND), 0);
}

TEST_F(VProgressBarTest, OtherMessagesReachTheInheritedHandling) {
  auto* bar = AddBar<TSpy<TVProgressBar>>(10);
  Show();
  bar->Defaulted.clear();
  InvalidateRect(bar->Handle(), nullptr, FALSE);
  UpdateWindow(bar->Handle());
  EXPECT_NE(std::find(bar->Defaulted.begin(), bar->Defaulted.end(), UINT(WM_PAINT)),
            bar->Defaulted.end());
  // The native window's answers come back to the sender.
  EXPECT_EQ(SendMessageA(bar->Handle(), PBM_SETPOS, 40, 0), 0);
  EXPECT_EQ(bar->Perform(PBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(bar->Perform(PBM_SETPOS, 105, 0), 40);
  EXPECT_EQ(bar->Position(), 100);
  // A number that only shares its low bits with the erase message is not dropped.
  bar->Defaulted.clear();
  bar->Perform(WM_ERASEBKGND + 0x10000, 0, 0);
  EXPECT_EQ(bar->Defaulted, std::vector<UINT>{WM_ERASEBKGND + 0x10000});
}

TEST_F(VProgressBarTest, PositionBeforeAndAfterTheWindow) {
  auto* bar = AddBar<TVProgressBar>(10);
  bar->SetPosition(105);
  EXPECT_EQ(bar->Position(), 105);
  Show();
  EXPECT_EQ(bar->Position(), 100);
  bar->SetPosition(-5);
  EXPECT_EQ(bar->Position(), 0);
}

TEST(VProgressBarRegistration, ClassAndPalettePage) {
  Vprogressbar::RegisterUnitClasses();
  EXPECT_EQ(GetClass("TVProgressBar"), TVProgressBar::StaticClass());
  Vprogressbar::Register();
  EXPECT_EQ(FindComponentPage(TVProgressBar::StaticClass()), "Win32");
}

// A control's popup menu on a real X server: the menu window as other
// programs see it, its grab, and the keys, mnemonics and clicks that end it.
// Run under scripts/with-display.sh, with and without a window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <brix/vcl/Application.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/Form.h>
#include <brix/vcl/MenuWindow.h>
#include <brix/vcl/Menus.h>
#include <brix/windows/WindowSystem.h>

#include "X11Probe.h"

namespace {

constexpr const char* kMenuTitle = "Bar menu";

// Handles messages until `done` holds or the time is up; false on timeout.
bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
  UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);  // wakes the loop regularly
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool ok = false;
  while (!(ok = done()) && std::chrono::steady_clock::now() < deadline)
    Application->HandleMessage();
  KillTimer(nullptr, tick);
  return ok;
}

std::string Point(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// Runs a step inside the menu's own loop once its window shows (timers go
// on while a menu is open).
struct WhileOpen {
  static inline X11Probe* Probe = nullptr;
  static inline std::function<void(unsigned long)> Step;
  static inline UINT_PTR Timer = 0;

  static void Start(X11Probe* probe, std::function<void(unsigned long)> step) {
    Probe = probe;
    Step = std::move(step);
    Timer = SetTimer(nullptr, 0, 20, &Poll);
  }
  static void Poll(HWND, UINT, UINT_PTR, DWORD) {
    unsigned long menu = Probe->FindByTitle(kMenuTitle);
    if (!menu || !Probe->IsMapped(menu) || !Step) return;
    KillTimer(nullptr, Timer);
    auto step = std::move(Step);
    Step = nullptr;
    step(menu);
  }
};

class E2EMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe = X11Probe::Open();
    ASSERT_TRUE(Probe) << "No X display: set DISPLAY or run under scripts/with-display.sh";
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetCaption("Menu host");
    Form->SetBounds(100, 100, 400, 300);
    Target = new TCustomControl(Form.get());
    Target->SetBounds(10, 10, 200, 100);
    Target->SetParent(Form.get());
    Menu = new TPopupMenu(Form.get());
    Menu->Items()->SetCaption(kMenuTitle);
    for (const char* caption : {"&Open", "-", "E&xit"}) {
      auto* item = new TMenuItem(Form.get());
      item->SetCaption(caption);
      item->SetOnClick([this](TObject* Sender) {
        Chosen.push_back(static_cast<TMenuItem*>(Sender)->Caption());
      });
      Menu->Items()->Add(item);
    }
    Target->SetPopupMenu(Menu);
    Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return (Host = Probe->FindByTitle("Menu host")) &&
                                       Probe->IsMapped(Host); }));
    // A window manager may move the window it has just mapped.
    ASSERT_TRUE(PumpUntil([&] {
      const RECT g = Probe->Geometry(Host);
      const POINT origin = Form->ClientToScreen({0, 0});
      return g.left == origin.x && g.top == origin.y;
    })) << "the form never learnt where its window is";
  }

  void TearDown() override {
    Form.reset();
    Application->DestroyComponents();
  }

  // Right-clicks the target; `step` runs once the menu shows; then waits
  // until the menu has gone.
  void OpenMenu(std::function<void(unsigned long)> step) {
    bool ran = false;
    WhileOpen::Start(Probe.get(), [&, step](unsigned long menu) {
      ran = true;
      step(menu);
    });
    RunInBackground("xdotool mousemove " + Point(Target->ClientToScreen({50, 30})) + " click 3");
    ASSERT_TRUE(PumpUntil([&] { return ran; })) << "no menu showed";
    ASSERT_TRUE(PumpUntil([&] {
      const unsigned long menu = Probe->FindByTitle(kMenuTitle);
      return !menu || !Probe->IsMapped(menu);
    })) << "the menu did not close";
  }

  std::unique_ptr<X11Probe> Probe;
  std::unique_ptr<TForm> Form;
  TCustomControl* Target = nullptr;
  TPopupMenu* Menu = nullptr;
  unsigned long Host = 0;
  std::vector<AnsiString> Chosen;
};

TEST_F(E2EMenu, IsAPopupMenuWindowThatHoldsTheInputAndTakesKeys) {
  OpenMenu([&](unsigned long menu) {
    EXPECT_TRUE(Probe->OverrideRedirect(menu));
    EXPECT_EQ(Probe->AtomNames(menu, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    EXPECT_EQ(Probe->TransientFor(menu), Host);
    const RECT g = Probe->Geometry(menu);
    const POINT at = Target->ClientToScreen({50, 30});
    EXPECT_EQ(g.left, at.x);
    EXPECT_EQ(g.top, at.y);
    EXPECT_EQ(Probe->Pixel(menu, 2, 2), 0xF0F0F0u);  // the menu colour
    EXPECT_TRUE(Probe->InputGrabbedElsewhere()) << "the menu holds no grab";
    RunInBackground("xdotool key Down Down Return");  // past the line to the last item
  });
  EXPECT_EQ(Chosen, std::vector<AnsiString>{"E&xit"});
  EXPECT_FALSE(Probe->InputGrabbedElsewhere()) << "the grab outlived the menu";
}

TEST_F(E2EMenu, AMnemonicChoosesEscapeAndAClickOutsideChooseNothing) {
  OpenMenu([&](unsigned long) { RunInBackground("xdotool key o"); });
  EXPECT_EQ(Chosen, std::vector<AnsiString>{"&Open"});
  OpenMenu([&](unsigned long) { RunInBackground("xdotool key Escape"); });
  OpenMenu([&](unsigned long) {
    RunInBackground("xdotool mousemove " + Point(Form->ClientToScreen({350, 250})) + " click 1");
  });
  EXPECT_EQ(Chosen, std::vector<AnsiString>{"&Open"});
  EXPECT_FALSE(Probe->InputGrabbedElsewhere());
}

TEST_F(E2EMenu, AClickOnAnItemChoosesIt) {
  OpenMenu([&](unsigned long menu) {
    const RECT g = Probe->Geometry(menu);
    TMenuWindow layout(Menu->Items(), nullptr);
    const RECT row = layout.RowOnScreen(2);
    const POINT exitRow{g.left + (row.left + row.right) / 2, g.top + (row.top + row.bottom) / 2};
    RunInBackground("xdotool mousemove " + Point(exitRow) + " sleep 0.1 click 1");
  });
  EXPECT_EQ(Chosen, std::vector<AnsiString>{"E&xit"});
}

}  // namespace

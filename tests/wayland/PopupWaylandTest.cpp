// Hints and context menus on real compositors, seen from outside: the probe
// form (PopupProbe.cpp) on sway, and on a weston nested in sway (whose
// frame is libdecor's), driven by the virtual pointer, its popups found by
// their pixels in grim's screenshots of sway's output and its menu's choices
// read from its standard output. Runs under scripts/with-wayland.sh sway.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PopupsTest.h"

namespace {

using namespace popuptest;

constexpr const char* kAppId = "wayland_popup_probe";  // the program's name
constexpr const char* kTitle = "Popup probe";

// ---- sway ------------------------------------------------------------------

class SwayPopups : public PopupsTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    ASSERT_NO_FATAL_FAILURE(StartProbe({}));
    ASSERT_TRUE(PollUntil(10000, [&] { return FindSwayWindow(kAppId, kTitle).has_value(); }))
        << "no probe window appeared; stderr:\n"
        << Probe->Stderr();
    ASSERT_NO_FATAL_FAILURE(WaitForControlAndPointer());
  }

  Box Client() override { return FindSwayWindow(kAppId, kTitle)->Client; }
  // The output's corner, where sway's pointer is out of every screenshot's way.
  Point Away() override { return {0, 0}; }
};

TEST_F(SwayPopups, HintShowsBelowThePointerAndLetsClicksThroughToTheControl) {
  ExpectHintBelowThePointerLettingClicksThrough();
}

TEST_F(SwayPopups, HintFollowsThePointerToTheOtherControl) {
  ExpectHintFollowingToTheOtherControl();
}

TEST_F(SwayPopups, RightClickOpensTheMenuAtThePointerAndAnItemsClickChoosesIt) {
  ExpectMenuAtThePointerChoosing();
}

TEST_F(SwayPopups, SubmenuOpensBesideTheMenuAndItsItemsClickChoosesIt) {
  ExpectSubmenuItemChosen();
}

// A click outside the menu closes it and chooses nothing: on the desktop,
// where the compositor ends the grab, and on the form, whose press the menu
// gets.
TEST_F(SwayPopups, ClickOnTheDesktopClosesTheMenuWithoutChoosing) {
  const Box c = Client();
  ExpectClickOutsideClosingTheMenu({c.X - 100, c.Y + 20});
}

TEST_F(SwayPopups, ClickOnTheFormClosesTheMenuWithoutChoosing) {
  const Box c = Client();
  ExpectClickOutsideClosingTheMenu({c.X + 10, c.Y + c.Height - 10});
}

// Near the output's bottom the compositor flips the menu above the pointer,
// and the program learns where it went: a press on the form where the menu
// would have been closes it and chooses nothing, and its second item, where
// it really is, still chooses.
TEST_F(SwayPopups, MenuTheCompositorFlipsIsWhereTheProgramThinksItIs) {
  const int height = Screenshot().Height;
  ASSERT_GT(height, 0);
  // The control's point 100 rows down goes 40 rows above the output's edge.
  const int clientY = height - 40 - Control.Y - 100;
  const Box c = Client();
  ASSERT_TRUE(SwayCommand(std::string("[app_id=\"") + kAppId + "\"] move down " +
                          std::to_string(clientY - c.Y) + " px"));
  ASSERT_TRUE(PollUntil(5000, [&] { return Client().Y == clientY; }))
      << "sway did not move the form; its client area is at " << Client().Y;
  ASSERT_TRUE(HoverForHint(ControlPoint(30, 20))) << "the pointer does not reach the probe";

  const Point at = ControlPoint(30, 100);
  const std::optional<Box> menu = OpenMenu(at);
  ASSERT_TRUE(menu) << "no menu appeared at the pointer";
  // Its frame's bottom at the pointer.
  EXPECT_LE(std::abs(menu->Y + menu->Height + 1 - at.y), 3)
      << "the menu's bottom is " << menu->Y + menu->Height + 1 - at.y << " from the pointer";
  ASSERT_TRUE(Click({at.x + 20, at.y + 15}));
  const Point away = Away();
  ASSERT_TRUE(Pointer->MoveTo(away.x, away.y));
  EXPECT_TRUE(MenuGone(*menu)) << "the menu is still there";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Said("click "), "") << "an item was chosen by a press below the menu";
  const std::optional<Box> again = OpenMenu(at);
  ASSERT_TRUE(again) << "the menu did not open a second time";
  ExpectSecondItemChosen(*again);
}

// Keys on sway, through virtual keyboards (wtype), with one on the seat
// from the start.
class SwayKeys : public SwayPopups {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(KeepAKeyboardOnSwaysSeat(Keyboard));
    SwayPopups::SetUp();
  }

  // Types with a virtual keyboard of its own and waits for it to end.
  void Type(const std::vector<std::string>& Args) {
    std::vector<std::string> command{"wtype"};
    command.insert(command.end(), Args.begin(), Args.end());
    Child keys(command);
    ASSERT_TRUE(keys.WaitForExit(10000) == 0) << "wtype failed:\n" << keys.Stderr();
  }

  std::unique_ptr<Child> Keyboard;
};

// Ctrl sent as modifier state alone (wl_keyboard.modifiers, no key event)
// still makes Ctrl+Q.
TEST_F(SwayKeys, AModifierSentAsStateAloneCounts) {
  ASSERT_NO_FATAL_FAILURE(Type({"-M", "ctrl", "-k", "q", "-m", "ctrl"}));
  EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("key 81+ctrl") == 1; }))
      << "Ctrl+Q did not arrive as such; output:\n"
      << Probe->Stdout();
  EXPECT_EQ(CountSaid("key 81"), 0) << "Q arrived with Ctrl up";
}

// A key held for 1.2 s repeats at the compositor's rate (sway: after 600 ms,
// 25 a second) until it is let go.
TEST_F(SwayKeys, AHeldKeyRepeatsUntilItIsLetGo) {
  ASSERT_NO_FATAL_FAILURE(Type({"-P", "a", "-s", "1200", "-p", "a"}));
  ASSERT_TRUE(PollUntil(5000, [&] { return CountSaid("key 65") > 0; })) << Probe->Stdout();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int presses = CountSaid("key 65");
  EXPECT_GE(presses, 5) << "a held key gave " << presses << " presses";
  EXPECT_LE(presses, 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(CountSaid("key 65"), presses) << "the key went on repeating after its release";
}

// ---- weston nested in sway -------------------------------------------------

// weston leaves the frame to its clients: the form's is libdecor's, and its
// popups are popups of libdecor's xdg_surface. weston checks a grab's
// serial.
class NestedWestonPopups : public PopupsTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    Weston = std::make_unique<NestedWeston>("800x600");
    ASSERT_TRUE(Weston->Started()) << "the nested weston did not start:\n" << Weston->Stderr();
    ASSERT_NO_FATAL_FAILURE(StartProbe(Weston->Env()));
    std::optional<Box> form;
    ASSERT_TRUE(PollUntil(10000, [&] { return (form = FormIn(Screenshot())).has_value(); }))
        << "no probe window appeared in the nested weston; stderr:\n"
        << Probe->Stderr();
    FClient = *form;
    ASSERT_NO_FATAL_FAILURE(WaitForControlAndPointer());
  }

  // The form's client area by its colour, which nothing else has.
  static std::optional<Box> FormIn(const Image& Screen) {
    if (Screen.Width == 0) return std::nullopt;
    return BoundsOf(Screen, kForm, {0, 0, Screen.Width, Screen.Height});
  }

  Box Client() override { return FClient; }
  // A corner of the form: off weston's window the pointer would leave weston.
  Point Away() override { return {FClient.X + 10, FClient.Y + FClient.Height - 10}; }

  // A point of weston's desktop beside the form, in sway's coordinates:
  // weston's own screenshot says where its output shows in sway's.
  std::optional<Point> DesktopPoint() {
    const std::optional<Box> inWeston = FormIn(Weston->Screenshot());
    if (!inWeston) return std::nullopt;
    const Point offset{FClient.X - inWeston->X, FClient.Y - inWeston->Y};
    const int y = inWeston->Y + inWeston->Height / 2;
    // Clear of libdecor's frame and shadow.
    if (inWeston->X >= 80) return Point{offset.x + inWeston->X - 60, offset.y + y};
    return Point{offset.x + inWeston->X + inWeston->Width + 60, offset.y + y};
  }

  std::unique_ptr<NestedWeston> Weston;
  Box FClient;
};

TEST_F(NestedWestonPopups, HintShowsBelowThePointerAndLetsClicksThroughToTheControl) {
  ExpectHintBelowThePointerLettingClicksThrough();
}

TEST_F(NestedWestonPopups, HintFollowsThePointerToTheOtherControl) {
  ExpectHintFollowingToTheOtherControl();
}

TEST_F(NestedWestonPopups, RightClickOpensTheMenuAtThePointerAndAnItemsClickChoosesIt) {
  ExpectMenuAtThePointerChoosing();
}

TEST_F(NestedWestonPopups, SubmenuOpensBesideTheMenuAndItsItemsClickChoosesIt) {
  ExpectSubmenuItemChosen();
}

TEST_F(NestedWestonPopups, ClickOnTheDesktopClosesTheMenuWithoutChoosing) {
  const std::optional<Point> desktop = DesktopPoint();
  ASSERT_TRUE(desktop) << "weston-screenshooter shows no probe in the nested weston";
  ExpectClickOutsideClosingTheMenu(*desktop);
}

TEST_F(NestedWestonPopups, ClickOnTheFormClosesTheMenuWithoutChoosing) {
  ExpectClickOutsideClosingTheMenu(Away());
}

// The menu's keys, typed through a virtual keyboard (wtype) that reaches
// weston through sway: the menu's grab has the keyboard, Down moves to the
// next item and Return chooses it. The keyboard is in sway's seat before
// weston starts, so that weston's seat and the probe have one from the
// start.
class NestedWestonMenuKeys : public NestedWestonPopups {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    ASSERT_NO_FATAL_FAILURE(KeepAKeyboardOnSwaysSeat(Keyboard));
    NestedWestonPopups::SetUp();
  }

  std::unique_ptr<Child> Keyboard;
};

TEST_F(NestedWestonMenuKeys, DownDownReturnChoosesTheSecondItem) {
  const Point at = ControlPoint(30, 30);
  ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
  // One keyboard for all the keys: a keyboard's first key brings its keymap
  // to weston, which then ends a popup's grab, so a first key (Shift) comes
  // before the menu opens and the menu's keys after a pause.
  Child keys({"wtype", "-k", "Shift_L", "-s", "6000", "-k", "Down", "-k", "Down", "-k", "Return"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::optional<Box> menu = OpenMenu(at);
  ASSERT_TRUE(menu) << "no menu appeared at the pointer";
  ASSERT_FALSE(keys.WaitForExit(0)) << "the keys came before the menu had opened";
  ASSERT_TRUE(keys.WaitForExit(10000) == 0) << "wtype failed:\n" << keys.Stderr();
  EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Second") == 1; }))
      << "the keys chose no item; output:\n"
      << Probe->Stdout();
  EXPECT_TRUE(MenuGone(*menu)) << "the menu is still there";
}

}  // namespace

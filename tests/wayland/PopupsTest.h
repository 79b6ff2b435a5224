// The popup tests' fixture: the probe form (PopupProbe.cpp) on a
// compositor, the virtual pointer, and the checks each compositor's suite
// runs; a suite's fixture starts the probe and says where its client area
// is. Points and boxes are in sway's output coordinates.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PopupPixels.h"
#include "WaylandBed.h"

namespace popuptest {

using namespace wltest;

// A virtual keyboard (wtype) that stays on sway's seat for the whole test,
// so that the seat has a keyboard from the start: a seat that gets its
// first keyboard later hands that keyboard's first press over with the focus.
inline void KeepAKeyboardOnSwaysSeat(std::unique_ptr<Child>& Keyboard) {
  Keyboard = std::make_unique<Child>(std::vector<std::string>{"wtype", "-s", "600000"});
  ASSERT_TRUE(PollUntil(5000, [] {
    return Run("swaymsg -t get_seats -r | jq -e 'any(.[].devices[]; .type == \"keyboard\")'")
        .has_value();
  })) << "wtype brought no keyboard to sway's seat:\n"
      << Keyboard->Stderr();
}

class PopupsTest : public ::testing::Test {
 protected:
  // Starts the probe with Env and reads what it says of itself; the
  // fixture then waits for its window.
  void StartProbe(const std::vector<std::string>& Env) {
    Probe = std::make_unique<Child>(std::vector<std::string>{BRIX_POPUP_PROBE}, Env);
    ASSERT_TRUE(Probe->Started());
    ASSERT_TRUE(PollUntil(10000, [&] { return !Said("cursor ").empty(); }))
        << "the probe said nothing; stderr:\n"
        << Probe->Stderr();
    std::istringstream control(Said("control ")), other(Said("other ")), cursor(Said("cursor "));
    control >> Control.X >> Control.Y >> Control.Width >> Control.Height;
    other >> Other.X >> Other.Y >> Other.Width >> Other.Height;
    cursor >> CursorHeight;
    ASSERT_GT(Control.Width, 0) << Probe->Stdout();
    ASSERT_GT(CursorHeight, 0) << Probe->Stdout();
  }

  // The control's colour in place: the form has painted. Then the pointer.
  void WaitForControlAndPointer() {
    ASSERT_TRUE(PollUntil(5000, [&] {
      const Image s = Screenshot();
      const Point c = ControlPoint(Control.Width / 2, Control.Height / 2);
      return s.Width > 0 && s.At(c.x, c.y) == kControl;
    })) << "the probe's control did not show";
    Pointer = std::make_unique<VirtualPointer>(BRIX_VIRTUAL_POINTER);
    ASSERT_TRUE(Pointer->Started());
  }

  // The probe's client area in sway's output coordinates.
  virtual Box Client() = 0;
  // Where the pointer rests clear of the control and the menu.
  virtual Point Away() = 0;

  // A point of the control, or of the other control, in sway's output
  // coordinates.
  Point ControlPoint(int X, int Y) {
    const Box c = Client();
    return {c.X + Control.X + X, c.Y + Control.Y + Y};
  }
  Point OtherPoint(int X, int Y) {
    const Box c = Client();
    return {c.X + Other.X + X, c.Y + Other.Y + Y};
  }

  // The rest of the first line of the probe's output that starts with
  // Prefix; empty when there is none.
  std::string Said(const std::string& Prefix) {
    for (const std::string& line : Lines(Probe->Stdout()))
      if (line.rfind(Prefix, 0) == 0) return line.substr(Prefix.size());
    return {};
  }
  int CountSaid(const std::string& Line) {
    const std::vector<std::string> lines = Lines(Probe->Stdout());
    return int(std::count(lines.begin(), lines.end(), Line));
  }

  // Brings the pointer onto the control at At until the hint shows below
  // it, and returns the hint's frame. The client takes its wl_pointer when
  // the device appears, so the first moves may come before it has one.
  std::optional<Box> HoverForHint(Point At) {
    std::optional<Box> hint;
    const Point away = Away();
    PollUntil(15000, [&] {
      if (!Pointer->MoveTo(away.x, away.y) || !Pointer->MoveTo(At.x, At.y)) return false;
      return PollUntil(3000, [&] { return (hint = HintBelow(At)).has_value(); });
    });
    return hint;
  }

  // The frame of a hint that shows below At, if one does.
  static std::optional<Box> HintBelow(Point At) {
    const Image s = Screenshot();
    if (s.Width == 0) return std::nullopt;
    const std::optional<Box> back = BoundsOf(s, kInfoBk, {At.x - 50, At.y, 500, 120});
    if (!back) return std::nullopt;
    return Box{back->X - 1, back->Y - 1, back->Width + 2, back->Height + 2};
  }

  // Right-clicks at At and waits for the menu's OnPopup and its pixels;
  // returns the menu's background, with the pointer moved out of the way.
  std::optional<Box> OpenMenu(Point At) {
    const int before = CountSaid("popup");
    EXPECT_TRUE(Pointer->MoveTo(At.x, At.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Pointer->Press(VirtualPointer::kRightButton));
    EXPECT_TRUE(Pointer->Release(VirtualPointer::kRightButton));
    EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("popup") == before + 1; }))
        << "OnPopup did not fire; output:\n"
        << Probe->Stdout();
    const Point away = Away();
    EXPECT_TRUE(Pointer->MoveTo(away.x, away.y));
    std::optional<Box> menu;
    PollUntil(5000, [&] {
      const Image s = Screenshot();
      if (s.Width == 0) return false;
      // At one of its corners, or nearly (a flip or a slide).
      menu = RegionAt(s, kMenu, {At.x - 30, At.y - 30, 60, 60});
      return menu && menu->Width > 20 && menu->Height > 3 * 10;
    });
    return menu;
  }

  // Whether the menu that showed in Menu has gone from there.
  bool MenuGone(const Box& Menu) {
    return PollUntil(5000, [&] {
      const Image s = Screenshot();
      return s.Width > 0 && !BoundsOf(s, kMenu, Menu);
    });
  }

  bool Click(Point At) {
    return Pointer->MoveTo(At.x, At.y) && Pointer->Press() && Pointer->Release();
  }

  // The hint's pixels a cursor's height below the pointer, and a click on
  // the hint that the control beneath it gets.
  void ExpectHintBelowThePointerLettingClicksThrough() {
    const Point at = ControlPoint(20, 20);
    const std::optional<Box> hint = HoverForHint(at);
    ASSERT_TRUE(hint) << "no hint appeared below the pointer; stderr:\n" << Probe->Stderr();
    EXPECT_EQ(hint->X, at.x);
    EXPECT_EQ(hint->Y, at.y + CursorHeight);
    const Image s = Screenshot();
    EXPECT_GT(EdgeShare(s, *hint, kHintFrame), 0.9) << "no frame around the hint";
    EXPECT_GT(DarkPixels(s, {hint->X + 2, hint->Y + 2, hint->Width - 4, hint->Height - 4}), 20)
        << "no text in the hint";

    // It lies over the control: a click on it is the control's, and ends it.
    const Point through{hint->X + 3, hint->Y + 3};
    ASSERT_TRUE(Click(through));
    const Point control = ControlPoint(0, 0);
    const std::string down =
        std::to_string(through.x - control.x) + " " + std::to_string(through.y - control.y);
    EXPECT_TRUE(PollUntil(5000, [&] { return Said("down ") == down; }))
        << "the control got no press at " << down << "; output:\n"
        << Probe->Stdout();
    EXPECT_TRUE(PollUntil(5000, [&] {
      const Image now = Screenshot();
      return now.Width > 0 && !BoundsOf(now, kInfoBk, *hint);
    })) << "the hint is still there after the press";
  }

  // While the hint shows, the pointer moves on to the other control: the
  // hint moves there at once, a cursor's height below the pointer, with
  // the other control's text.
  void ExpectHintFollowingToTheOtherControl() {
    const std::optional<Box> first = HoverForHint(ControlPoint(20, 20));
    ASSERT_TRUE(first) << "no hint appeared below the pointer";
    const Point at = OtherPoint(20, 20);
    ASSERT_TRUE(Pointer->MoveTo(at.x, at.y));
    std::optional<Box> moved;
    EXPECT_TRUE(PollUntil(3000, [&] { return (moved = HintBelow(at)) && moved->X == at.x; }))
        << "the hint did not follow the pointer";
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Y, at.y + CursorHeight);
    EXPECT_GT(moved->Width, first->Width) << "the other control's longer text";
    const Image s = Screenshot();
    EXPECT_GT(EdgeShare(s, *moved, kHintFrame), 0.9) << "no frame around the hint";
    EXPECT_GT(DarkPixels(s, {moved->X + 2, moved->Y + 2, moved->Width - 4, moved->Height - 4}), 20)
        << "no text in the hint";
    EXPECT_FALSE(BoundsOf(s, kInfoBk, *first)) << "the hint is still where it was as well";
  }

  // A click on the second item of the menu in Menu: its OnClick runs, and
  // the menu goes.
  void ExpectSecondItemChosen(const Box& Menu) {
    const std::vector<Box> items = ItemBands(Screenshot(), Menu);
    ASSERT_EQ(items.size(), kItemRows) << "the menu's rows with text: " << items.size();
    const int before = CountSaid("click Second");
    ASSERT_TRUE(Click({items[1].X + items[1].Width / 2, items[1].Y + items[1].Height / 2}));
    EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Second") == before + 1; }))
        << "the second item's OnClick did not run; output:\n"
        << Probe->Stdout();
    const Point away = Away();  // the pointer's image out of the menu's place
    ASSERT_TRUE(Pointer->MoveTo(away.x, away.y));
    EXPECT_TRUE(MenuGone(Menu)) << "the menu is still there";
    EXPECT_EQ(CountSaid("click First") + CountSaid("click Third"), 0);
  }

  // A right click opens the menu with its top-left at the pointer, and an
  // item's click chooses it.
  void ExpectMenuAtThePointerChoosing() {
    const Point at = ControlPoint(30, 30);
    ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
    const std::optional<Box> menu = OpenMenu(at);
    ASSERT_TRUE(menu) << "no menu appeared at the pointer";
    // The background lies inside a frame of one pixel.
    EXPECT_EQ(menu->X - 1, at.x);
    EXPECT_EQ(menu->Y - 1, at.y);
    ExpectSecondItemChosen(*menu);
  }

  // The last item's submenu opens beside the menu as the pointer rests on
  // it (a popup of the menu's popup, grabbing as well); a click on its item
  // chooses it, and both menus go.
  void ExpectSubmenuItemChosen() {
    const Point at = ControlPoint(30, 30);
    ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
    const std::optional<Box> menu = OpenMenu(at);
    ASSERT_TRUE(menu) << "no menu appeared at the pointer";
    const std::vector<Box> items = ItemBands(Screenshot(), *menu);
    ASSERT_EQ(items.size(), kItemRows) << "the menu's rows with text: " << items.size();
    const Box& more = items.back();
    ASSERT_TRUE(Pointer->MoveTo(more.X + more.Width / 2, more.Y + more.Height / 2));
    std::optional<Box> sub;
    EXPECT_TRUE(PollUntil(5000, [&] {
      const Image s = Screenshot();
      const int right = menu->X + menu->Width + 2;  // beyond the menu's frame
      return s.Width > 0 && (sub = RegionAt(s, kMenu, {right, more.Y - 10, 40, 40})) &&
             sub->Width > 20;
    })) << "no submenu appeared beside the menu";
    ASSERT_TRUE(sub);
    EXPECT_LE(std::abs(sub->Y - more.Y), 10) << "the submenu is not level with its item";
    ASSERT_TRUE(Click({sub->X + sub->Width / 2, sub->Y + sub->Height / 2}));
    EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Inner") == 1; }))
        << "the submenu item's OnClick did not run; output:\n"
        << Probe->Stdout();
    const Point away = Away();
    ASSERT_TRUE(Pointer->MoveTo(away.x, away.y));
    EXPECT_TRUE(MenuGone(*menu)) << "the menu is still there";
    EXPECT_TRUE(MenuGone(*sub)) << "the submenu is still there";
  }

  // A click at Outside, clear of the menu, closes it and chooses nothing;
  // the menu opens again after.
  void ExpectClickOutsideClosingTheMenu(Point Outside) {
    const Point at = ControlPoint(30, 30);
    ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
    const std::optional<Box> menu = OpenMenu(at);
    ASSERT_TRUE(menu) << "no menu appeared at the pointer";
    ASSERT_TRUE(Click(Outside));
    const Point away = Away();  // the pointer's image out of the menu's place
    ASSERT_TRUE(Pointer->MoveTo(away.x, away.y));
    EXPECT_TRUE(MenuGone(*menu)) << "the menu is still there after a click at (" << Outside.x << ", "
                              << Outside.y << "), the client area at (" << Client().X << ", "
                              << Client().Y << ")";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Said("click "), "") << "an item was chosen";
    EXPECT_TRUE(OpenMenu(at)) << "the menu did not open a second time";
  }

  std::unique_ptr<Child> Probe;
  std::unique_ptr<VirtualPointer> Pointer;
  Box Control, Other;
  int CursorHeight = 0;
};

}  // namespace popuptest

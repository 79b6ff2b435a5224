// Hints and context menus on real compositors, seen from outside: the probe
// form (PopupProbe.cpp) on sway, and on a weston nested in sway (whose
// frame is libdecor's), driven by the virtual pointer, its popups found by
// their pixels in grim's screenshots of sway's output and its menu's choices
// read from its standard output. Runs under scripts/with-wayland.sh sway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "WaylandBed.h"

namespace {

using namespace wltest;

struct Point {
  int x = 0, y = 0;
};

constexpr const char* kAppId = "wayland_popup_probe";  // the program's name
constexpr const char* kTitle = "Popup probe";
constexpr std::uint32_t kInfoBk = 0xFFFFE1;     // a hint's background (clInfoBk)
constexpr std::uint32_t kHintFrame = 0x646464;  // its frame
constexpr std::uint32_t kMenu = 0xF0F0F0;       // a menu's background (clMenu)
constexpr std::uint32_t kForm = 0x004080;       // the probe's form
constexpr std::uint32_t kControl = 0x008000;    // and its control
constexpr std::size_t kItemRows = 4;            // the menu's items: First, Second, Third, More

Box Clip(const Box& B, const Image& Screen) {
  const int x = std::max(0, B.X), y = std::max(0, B.Y);
  return {x, y, std::max(0, std::min(B.X + B.Width, Screen.Width) - x),
          std::max(0, std::min(B.Y + B.Height, Screen.Height) - y)};
}

// The smallest box around the pixels of Colour within Area.
std::optional<Box> BoundsOf(const Image& Screen, std::uint32_t Colour, const Box& Area) {
  const Box a = Clip(Area, Screen);
  int left = a.X + a.Width, top = a.Y + a.Height, right = -1, bottom = -1;
  for (int y = a.Y; y < a.Y + a.Height; ++y)
    for (int x = a.X; x < a.X + a.Width; ++x)
      if (Screen.At(x, y) == Colour) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
      }
  if (right < 0) return std::nullopt;
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// The share of the pixels on B's edge that have Colour.
double EdgeShare(const Image& Screen, const Box& B, std::uint32_t Colour) {
  int match = 0, count = 0;
  for (int x = B.X; x < B.X + B.Width; ++x)
    for (int y : {B.Y, B.Y + B.Height - 1}) ++count, match += Screen.At(x, y) == Colour;
  for (int y = B.Y + 1; y < B.Y + B.Height - 1; ++y)
    for (int x : {B.X, B.X + B.Width - 1}) ++count, match += Screen.At(x, y) == Colour;
  return count ? double(match) / count : 0.0;
}

bool IsDark(std::uint32_t Pixel) {
  return (Pixel >> 16 & 0xFF) < 0x80 && (Pixel >> 8 & 0xFF) < 0x80 && (Pixel & 0xFF) < 0x80;
}

int DarkPixels(const Image& Screen, const Box& B) {
  int n = 0;
  for (int y = B.Y; y < B.Y + B.Height; ++y)
    for (int x = B.X; x < B.X + B.Width; ++x) n += IsDark(Screen.At(x, y));
  return n;
}

// The bands of rows inside a menu that hold more than its background: its
// items' text (or a highlighted item), top to bottom.
std::vector<Box> ItemBands(const Image& Screen, const Box& Menu) {
  std::vector<Box> bands;
  bool inBand = false;
  for (int y = Menu.Y + 2; y < Menu.Y + Menu.Height - 2; ++y) {
    bool content = false;
    for (int x = Menu.X + 2; x < Menu.X + Menu.Width - 2 && !content; ++x)
      content = Screen.At(x, y) != kMenu;
    if (content && !inBand) bands.push_back({Menu.X, y, Menu.Width, 0});
    if (content) ++bands.back().Height;
    inBand = content;
  }
  std::erase_if(bands, [](const Box& b) { return b.Height < 3; });
  return bands;
}

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The probe on a compositor, the virtual pointer, and the checks; each
// compositor's fixture starts the probe and says where its client area is.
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
      menu = BoundsOf(s, kMenu, {At.x - 400, At.y - 400, 800, 800});
      return menu && menu->Width > 20 && menu->Height > 3 * 10;
    });
    return menu;
  }

  bool MenuGone(Point At) {
    return PollUntil(5000, [&] {
      const Image s = Screenshot();
      return s.Width > 0 && !BoundsOf(s, kMenu, {At.x - 400, At.y - 400, 800, 800});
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

  // A click on the second item of the menu opened at At: its OnClick runs,
  // and the menu goes.
  void ExpectSecondItemChosen(Point At, const Box& Menu) {
    const std::vector<Box> items = ItemBands(Screenshot(), Menu);
    ASSERT_EQ(items.size(), kItemRows) << "the menu's rows with text: " << items.size();
    const int before = CountSaid("click Second");
    ASSERT_TRUE(Click({items[1].X + items[1].Width / 2, items[1].Y + items[1].Height / 2}));
    EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Second") == before + 1; }))
        << "the second item's OnClick did not run; output:\n"
        << Probe->Stdout();
    EXPECT_TRUE(MenuGone(At)) << "the menu is still there";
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
    ExpectSecondItemChosen(at, *menu);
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
      return s.Width > 0 && (sub = BoundsOf(s, kMenu, {right, menu->Y - 50, 400, 400})) &&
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
    EXPECT_TRUE(MenuGone(at)) << "a menu is still there";
  }

  // A click at Outside, clear of the menu, closes it and chooses nothing;
  // the menu opens again after.
  void ExpectClickOutsideClosingTheMenu(Point Outside) {
    const Point at = ControlPoint(30, 30);
    ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
    ASSERT_TRUE(OpenMenu(at)) << "no menu appeared at the pointer";
    ASSERT_TRUE(Click(Outside));
    const Point away = Away();  // the pointer's image out of the menu's place
    ASSERT_TRUE(Pointer->MoveTo(away.x, away.y));
    EXPECT_TRUE(MenuGone(at)) << "the menu is still there after a click at (" << Outside.x << ", "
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
  EXPECT_TRUE(MenuGone(at)) << "the menu is still there";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Said("click "), "") << "an item was chosen by a press below the menu";
  const std::optional<Box> again = OpenMenu(at);
  ASSERT_TRUE(again) << "the menu did not open a second time";
  ExpectSecondItemChosen(at, *again);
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

}  // namespace

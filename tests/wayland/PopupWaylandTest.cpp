// Hints and context menus on a real compositor, seen from outside: the
// probe form (PopupProbe.cpp) on sway, driven by the virtual pointer, its
// popups found by their pixels in grim's screenshots and its menu's choices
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

class SwayPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    Probe = std::make_unique<Child>(std::vector<std::string>{BRIX_POPUP_PROBE});
    ASSERT_TRUE(Probe->Started());
    ASSERT_TRUE(PollUntil(10000, [&] { return FindSwayWindow(kAppId, kTitle).has_value(); }))
        << "no probe window appeared; stderr:\n"
        << Probe->Stderr();
    std::istringstream control(Said("control "));
    std::istringstream cursor(Said("cursor "));
    control >> Control.X >> Control.Y >> Control.Width >> Control.Height;
    cursor >> CursorHeight;
    ASSERT_GT(Control.Width, 0) << Probe->Stdout();
    ASSERT_GT(CursorHeight, 0) << Probe->Stdout();
    // The control's colour in place: the form has painted.
    ASSERT_TRUE(PollUntil(5000, [&] {
      const Image s = Screenshot();
      const Point c = ControlPoint(Control.Width / 2, Control.Height / 2);
      return s.Width > 0 && s.At(c.x, c.y) == 0x008000;
    })) << "the probe's control did not show";
    Pointer = std::make_unique<VirtualPointer>(BRIX_VIRTUAL_POINTER);
    ASSERT_TRUE(Pointer->Started());
  }

  Box Client() { return FindSwayWindow(kAppId, kTitle)->Client; }

  // A point of the control, in output coordinates.
  Point ControlPoint(int X, int Y) {
    const Box c = Client();
    return {c.X + Control.X + X, c.Y + Control.Y + Y};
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
    PollUntil(15000, [&] {
      if (!Pointer->Park() || !Pointer->MoveTo(At.x, At.y)) return false;
      return PollUntil(3000, [&] {
        const Image s = Screenshot();
        if (s.Width == 0) return false;
        std::optional<Box> back = BoundsOf(s, kInfoBk, {At.x - 50, At.y, 500, 120});
        if (!back) return false;
        hint = Box{back->X - 1, back->Y - 1, back->Width + 2, back->Height + 2};
        return true;
      });
    });
    return hint;
  }

  // Right-clicks at At and waits for the menu's OnPopup and its pixels;
  // returns the menu's background, with the pointer parked out of the way.
  std::optional<Box> OpenMenu(Point At) {
    const int before = CountSaid("popup");
    EXPECT_TRUE(Pointer->MoveTo(At.x, At.y));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Pointer->Press(VirtualPointer::kRightButton));
    EXPECT_TRUE(Pointer->Release(VirtualPointer::kRightButton));
    EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("popup") == before + 1; }))
        << "OnPopup did not fire; output:\n"
        << Probe->Stdout();
    EXPECT_TRUE(Pointer->Park());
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

  std::unique_ptr<Child> Probe;
  std::unique_ptr<VirtualPointer> Pointer;
  Box Control;
  int CursorHeight = 0;
};

// The hint's pixels a cursor's height below the pointer, and a click on the
// hint that the control beneath it gets.
TEST_F(SwayPopups, HintShowsBelowThePointerAndLetsClicksThroughToTheControl) {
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

// A right click opens the menu at the pointer; a click on an item runs its
// OnClick, and the menu goes.
TEST_F(SwayPopups, RightClickOpensTheMenuAndAnItemsClickChoosesIt) {
  const Point at = ControlPoint(30, 30);
  ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
  const std::optional<Box> menu = OpenMenu(at);
  ASSERT_TRUE(menu) << "no menu appeared at the pointer";
  EXPECT_LE(std::abs(menu->X - at.x), 3) << "menu at " << menu->X - at.x << " from the pointer";
  EXPECT_LE(std::abs(menu->Y - at.y), 3) << "menu at " << menu->Y - at.y << " from the pointer";
  const std::vector<Box> items = ItemBands(Screenshot(), *menu);
  ASSERT_EQ(items.size(), 3u) << "the menu's rows with text: " << items.size();

  const Box& second = items[1];
  ASSERT_TRUE(Click({second.X + second.Width / 2, second.Y + second.Height / 2}));
  EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Second") == 1; }))
      << "the second item's OnClick did not run; output:\n"
      << Probe->Stdout();
  EXPECT_TRUE(MenuGone(at)) << "the menu is still there";
  EXPECT_EQ(CountSaid("click First") + CountSaid("click Third"), 0);
}

// Near the output's bottom the compositor flips the menu above the pointer,
// and the program learns where it went: a press on the form where the menu
// would have been closes it and chooses nothing, and its second item, where
// it really is, still chooses.
TEST_F(SwayPopups, MenuTheCompositorFlipsIsWhereTheProgramThinksItIs) {
  const int height = Screenshot().Height;
  ASSERT_GT(height, 0);
  const int clientY = height - 40 - Control.Y - 100;  // the control's point 100 rows down 40 above the edge
  const Box c = Client();
  ASSERT_TRUE(SwayCommand(std::string("[app_id=\"") + kAppId + "\"] move down " +
                          std::to_string(clientY - c.Y) + " px"));
  ASSERT_TRUE(PollUntil(5000, [&] { return Client().Y == clientY; }))
      << "sway did not move the form; its client area is at " << Client().Y;
  ASSERT_TRUE(HoverForHint(ControlPoint(30, 20))) << "the pointer does not reach the probe";

  const Point at = ControlPoint(30, 100);
  std::optional<Box> menu = OpenMenu(at);
  ASSERT_TRUE(menu) << "no menu appeared at the pointer";
  // The background lies inside a frame of one pixel.
  EXPECT_LE(std::abs(menu->Y + menu->Height + 1 - at.y), 3)
      << "the menu's bottom is " << menu->Y + menu->Height + 1 - at.y << " from the pointer";
  ASSERT_TRUE(Click({at.x + 20, at.y + 15}));
  EXPECT_TRUE(MenuGone(at)) << "the menu is still there";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Said("click "), "") << "an item was chosen by a press below the menu";

  menu = OpenMenu(at);
  ASSERT_TRUE(menu) << "the menu did not open a second time";
  const std::vector<Box> items = ItemBands(Screenshot(), *menu);
  ASSERT_EQ(items.size(), 3u) << "the menu's rows with text: " << items.size();
  ASSERT_TRUE(Click({items[1].X + items[1].Width / 2, items[1].Y + items[1].Height / 2}));
  EXPECT_TRUE(PollUntil(5000, [&] { return CountSaid("click Second") == 1; }))
      << "the second item's OnClick did not run; output:\n"
      << Probe->Stdout();
}

// A click outside the menu closes it and chooses nothing: on the desktop,
// where the compositor ends the grab, and on the form, whose press the
// menu gets.
struct OutsideCase {
  const char* name;
  int dx, dy;  // from the client area's top-left
};

void PrintTo(const OutsideCase& Case, std::ostream* Out) { *Out << Case.name; }

class SwayPopupsOutside : public SwayPopups, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(SwayPopupsOutside, ClickOutsideTheMenuClosesItWithoutChoosing) {
  const Point at = ControlPoint(30, 30);
  ASSERT_TRUE(HoverForHint(at)) << "the pointer does not reach the probe";
  ASSERT_TRUE(OpenMenu(at)) << "no menu appeared at the pointer";
  const Box c = Client();
  ASSERT_TRUE(Click({c.X + GetParam().dx, c.Y + GetParam().dy}));
  EXPECT_TRUE(MenuGone(at)) << "the menu is still there";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Said("click "), "") << "an item was chosen";
  // The form goes on: the menu opens again.
  EXPECT_TRUE(OpenMenu(at)) << "the menu did not open a second time";
}

INSTANTIATE_TEST_SUITE_P(, SwayPopupsOutside,
                         ::testing::Values(OutsideCase{"OnTheDesktop", -100, 20},
                                           OutsideCase{"OnTheForm", 10, 250}),
                         [](const ::testing::TestParamInfo<OutsideCase>& Info) {
                           return std::string(Info.param.name);
                         });

}  // namespace

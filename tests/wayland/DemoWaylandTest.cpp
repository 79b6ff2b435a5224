// The real BrixDemo on headless Wayland compositors, seen from outside:
// on sway (server-side decorations, a virtual pointer to drive) its tree
// entry, pixels from grim, the cursor, the grip's drag, closing, and the
// message box's keys through a virtual keyboard; on weston
// (client-side decorations) its title and app_id from weston's protocol dump
// and its pixels from weston-screenshooter; and, on a weston nested in sway,
// libdecor's frame moving, resizing and closing the window. On both, the
// clock and the progress bar move on, and losing the compositor ends the
// program with status 1. Each suite runs under scripts/with-wayland.sh with
// its compositor (see CMakeLists.txt); run under another, it fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "DemoOnScreen.h"
#include "DemoPixels.h"
#include "WaylandBed.h"

namespace {

using namespace wltest;

using namespace demopixels;

constexpr const char* kAppId = "BrixDemo";

// Both change within a few seconds, and the bar grows (it starts at 35,
// seven ticks from wrapping round).
void ExpectClockAndProgressMoveOn(const std::function<Image()>& CaptureClient) {
  const Image first = CaptureClient();
  ASSERT_EQ(first.Width, kClientWidth);
  const std::vector<std::uint32_t> clock = ClockPixels(first);
  const int filled = FilledPixels(first);
  EXPECT_GT(filled, 0) << "the bar shows its first step at once";
  Image later;
  EXPECT_TRUE(PollUntil(3000, [&] {
    later = CaptureClient();
    return later.Width == kClientWidth && ClockPixels(later) != clock &&
           FilledPixels(later) != filled;
  })) << "the clock or the bar did not change";
  EXPECT_GT(FilledPixels(later), filled);
}

// Killing the compositor outright: the demo says so and ends with status 1.
void ExpectCompositorLossEndsWithStatusOne(Child& Demo) {
  const char* pid = std::getenv("BRIX_COMPOSITOR_PID");
  ASSERT_TRUE(pid) << "BRIX_COMPOSITOR_PID not set (scripts/with-wayland.sh sets it)";
  ASSERT_EQ(kill(std::atoi(pid), SIGKILL), 0);
  const std::optional<int> status = Demo.WaitForExit(10000);
  ASSERT_TRUE(status.has_value()) << "still running without its compositor";
  EXPECT_EQ(*status, 1);
  EXPECT_FALSE(Demo.Stderr().empty()) << "no message on stderr";
}

// The theme's grip shape (the diagonal double arrow, north-west to
// south-east) and arrow, as the client loads them.
CursorImage SizingCursor() {
  CursorImage sizing = LoadThemeCursor("nwse-resize");
  return sizing.Argb.Width ? sizing : LoadThemeCursor("size_fdiag");
}
CursorImage ArrowCursor() {
  CursorImage arrow = LoadThemeCursor("left_ptr");
  return arrow.Argb.Width ? arrow : LoadThemeCursor("default");
}

// Moves the pointer to (X, Y) until it shows Expected there, better than
// Other; Match and OtherMatch say how well each matched last. sway's
// headless output draws its pointer into every screenshot, grim -c or not:
// the pointer's image is what changes when it moves away.
bool ShowsShape(VirtualPointer& Pointer, int X, int Y, const CursorImage& Expected,
                const CursorImage& Other, double& Match, double& OtherMatch) {
  return PollUntil(4000, [&] {
    if (!Pointer.Park()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Image without = Screenshot();
    if (!Pointer.MoveTo(X, Y)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Image with = Screenshot(true);
    if (with.Width == 0 || without.Width == 0) return false;
    Match = CursorMatch(with, without, X, Y, Expected);
    OtherMatch = CursorMatch(with, without, X, Y, Other);
    return Match > 0.95 && Match > OtherMatch;
  });
}

std::unique_ptr<Child> StartDemo(const std::vector<std::string>& Env = {}) {
  return std::make_unique<Child>(std::vector<std::string>{BRIX_DEMO_PROGRAM}, Env);
}

// ---- sway ------------------------------------------------------------------

class SwayDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    Demo = StartDemo();
    ASSERT_TRUE(Demo->Started());
    ASSERT_TRUE(PollUntil(10000, [&] { return Window().has_value(); }))
        << "no window with app_id " << kAppId << " appeared; stderr:\n"
        << Demo->Stderr();
    // The first paint can trail the mapping a little.
    PollUntil(3000, [&] {
      const Image client = CaptureClient();
      return client.Height == kClientHeight && IsNear(client.At(124, 145), kTopLine);
    });
  }

  std::optional<SwayWindow> Window() { return FindSwayWindow(kAppId); }

  Image CaptureClient(bool WithCursor = false) {
    const std::optional<SwayWindow> window = Window();
    const Image screen = Screenshot(WithCursor);
    if (!window || screen.Width == 0) return {};
    const Box& c = window->Client;
    if (c.X < 0 || c.Y < 0 || c.X + c.Width > screen.Width || c.Y + c.Height > screen.Height)
      return {};
    return screen.Crop(c.X, c.Y, c.Width, c.Height);
  }

  // Presses the grip and moves the pointer Steps times by (Dx, Dy); returns
  // the client area from which the drag counts. sway starts the resize when
  // the client's request arrives and counts moves from there, so the pointer
  // first nudges right until the window widens and settles. Each move then
  // waits for the window to follow: sway drops moves that come before the
  // client has drawn the last size, which a hand moving slowly never sees.
  Box DragGrip(VirtualPointer& Pointer, int Steps, int Dx, int Dy) {
    const Box before = Window()->Client;
    // The client takes its wl_pointer when the device appears: the sizing
    // shape over the grip shows it has the pointer before the press.
    double sizing = 0, arrow = 0;
    const int x = before.X + before.Width - 6, y = before.Y + before.Height - 6;
    EXPECT_TRUE(ShowsShape(Pointer, x, y, SizingCursor(), ArrowCursor(), sizing, arrow))
        << "no sizing shape over the grip (" << sizing << " against " << arrow << ")";
    EXPECT_TRUE(Pointer.Press());
    const bool started = PollUntil(5000, [&] {
      Pointer.MoveBy(1, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return Window()->Client.Width != before.Width;
    });
    EXPECT_TRUE(started) << "the press on the grip started no resize";
    Box start = Window()->Client;
    while (true) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const Box now = Window()->Client;
      if (now == start) break;
      start = now;
    }
    for (int i = 1; i <= Steps; ++i) {
      EXPECT_TRUE(Pointer.MoveBy(Dx, Dy));
      const Box step{start.X, start.Y, start.Width + i * Dx,
                     std::max(kBarHeight, start.Height + i * Dy)};
      PollUntil(2000, [&] { return Window()->Client == step; });
    }
    EXPECT_TRUE(Pointer.Release());
    EXPECT_TRUE(Pointer.Park());  // out of the screenshots
    return start;
  }

  std::unique_ptr<Child> Demo;
};

TEST_F(SwayDemo, OpensFloatingWithItsTitleAndAppIdAndSwaysFrameAtTheDesignedClientSize) {
  const std::optional<SwayWindow> window = Window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Title, kTitle);
  EXPECT_EQ(window->AppId, kAppId);
  EXPECT_TRUE(window->Floating) << "the test bed's config floats every window";
  EXPECT_EQ(window->Border, "normal") << "sway offers server-side decorations (xdg-decoration)";
  EXPECT_EQ(window->Client.Width, kClientWidth);
  EXPECT_EQ(window->Client.Height, kClientHeight);
  ExpectDesignedPixels(CaptureClient());
}

// The seat of the test bed's sway has no keyboard until a test brings one:
// no keymap comes, and the keyboard's library is never opened.
TEST_F(SwayDemo, OpensNoKeyboardLibraryWithoutAKeyboard) {
  ASSERT_FALSE(
      wltest::Run("swaymsg -t get_seats -r | jq -e 'any(.[].devices[]; .type == \"keyboard\")'"))
      << "the seat has a keyboard: the test needs one without";
  std::ifstream maps("/proc/" + std::to_string(Demo->Pid()) + "/maps");
  ASSERT_TRUE(maps) << "cannot read the demo's mappings";
  std::stringstream text;
  text << maps.rdbuf();
  EXPECT_NE(text.str().find("libwayland-client"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("libxkbcommon"), std::string::npos) << text.str();
}

TEST_F(SwayDemo, ClockTextAndProgressMoveOnEverySecond) {
  ExpectClockAndProgressMoveOn([&] { return CaptureClient(); });
}

// The pointer's image as grim -c shows it: the sizing shape over the grip,
// the arrow above the bar.
TEST_F(SwayDemo, SizingCursorOverTheGripOnly) {
  const CursorImage sizing = SizingCursor();
  const CursorImage arrow = ArrowCursor();
  ASSERT_GT(sizing.Argb.Width, 0) << "the cursor theme has no sizing cursor";
  ASSERT_GT(arrow.Argb.Width, 0) << "the cursor theme has no arrow";

  VirtualPointer pointer(BRIX_VIRTUAL_POINTER);
  ASSERT_TRUE(pointer.Started());
  const Box client = Window()->Client;
  const auto shapeAt = [&](int X, int Y, const CursorImage& Expected, const CursorImage& Other) {
    double expected = 0, other = 0;
    EXPECT_TRUE(ShowsShape(pointer, X, Y, Expected, Other, expected, other))
        << "at (" << X - client.X << ", " << Y - client.Y << ") in the client area"
        << " the pointer matches the expected shape by " << expected << " and the other by "
        << other;
  };
  // From above the bar onto the grip and back.
  shapeAt(client.X + 200, client.Y + 60, arrow, sizing);
  shapeAt(client.X + client.Width - 6, client.Y + client.Height - 6, sizing, arrow);
  shapeAt(client.X + 200, client.Y + 60, arrow, sizing);
}

TEST_F(SwayDemo, GripDragGrowsTheClientAreaAndStopsAtTheMinimumHeight) {
  VirtualPointer pointer(BRIX_VIRTUAL_POINTER);
  ASSERT_TRUE(pointer.Started());
  const Box before = Window()->Client;
  const Box start = DragGrip(pointer, 10, 10, 5);
  EXPECT_EQ(start.Height, before.Height);
  const Box grown{before.X, before.Y, start.Width + 100, before.Height + 50};
  EXPECT_TRUE(PollUntil(5000, [&] { return Window()->Client == grown; }))
      << "client area " << Window()->Client.Width << " x " << Window()->Client.Height;
  PollUntil(2000, [&] { return GripDrawnInCorner(CaptureClient()); });
  ExpectStatusBarDrawn(CaptureClient());

  // Far above the window: the client height stops at the bar's.
  DragGrip(pointer, 10, 0, -50);
  EXPECT_TRUE(PollUntil(5000, [&] { return Window()->Client.Height == kBarHeight; }))
      << "client height " << Window()->Client.Height;
  EXPECT_EQ(Window()->Client.Y, before.Y);
  PollUntil(2000, [&] { return GripDrawnInCorner(CaptureClient()); });
  ExpectStatusBarDrawn(CaptureClient());
}

TEST_F(SwayDemo, ClosingTheWindowEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(SwayCommand(std::string("[app_id=\"") + kAppId + "\"] kill"));
  const std::optional<int> status = Demo->WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 0);
}

// Takes the compositor away: its own test run.
TEST_F(SwayDemo, LosingTheCompositorEndsTheProgramWithStatusOne) {
  ExpectCompositorLossEndsWithStatusOne(*Demo);
}

// The message box on sway's keyboard. Where the font configuration lists no
// font, the demo reports that in a message box captioned with its name and
// ends with status 1 once the box is closed: each of the box's keys closes
// it, typed through a virtual keyboard (wtype).
constexpr const char* kBoxTitle = "Brixdemo";  // the program's title, from its file name

class SwayMessageBox : public ::testing::TestWithParam<const char*> {};

TEST_P(SwayMessageBox, KeyClosesTheBox) {
  ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(runtime);
  const std::string noFonts = std::string(runtime) + "/no-fonts.conf";
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  // A keyboard in the seat before the demo starts, kept for the whole test:
  // the demo takes its wl_keyboard while it opens the display, so the key
  // cannot come before it. A wtype alone brings its keyboard only as it
  // types, and a client slow to take it would miss the key.
  Child keyboard({"wtype", "-s", "600000"});
  ASSERT_TRUE(PollUntil(
      5000,
      [] {
        return wltest::Run(
                   "swaymsg -t get_seats -r | jq -e 'any(.[].devices[]; .type == \"keyboard\")'")
            .has_value();
      }))
      << "wtype brought no keyboard to sway's seat:\n"
      << keyboard.Stderr();

  Child demo({BRIX_DEMO_PROGRAM}, {"FONTCONFIG_FILE=" + noFonts});
  ASSERT_TRUE(PollUntil(10000, [] { return FindSwayWindow(kAppId, kBoxTitle).has_value(); }))
      << "no message box appeared; stderr:\n"
      << demo.Stderr();
  // sway gives a new window the focus.
  ASSERT_TRUE(PollUntil(5000, [] {
    const std::optional<SwayWindow> box = FindSwayWindow(kAppId, kBoxTitle);
    return box && box->Focused;
  })) << "the message box has no keyboard focus";

  ASSERT_TRUE(wltest::Run(std::string("wtype -k ") + GetParam())) << "wtype failed";
  const std::optional<int> status = demo.WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "the box is still open after " << GetParam();
  EXPECT_EQ(*status, 1);
  EXPECT_NE(demo.Stderr().find("No font can be found"), std::string::npos) << demo.Stderr();
}

INSTANTIATE_TEST_SUITE_P(, SwayMessageBox, ::testing::Values("Return", "Escape", "space"),
                         [](const ::testing::TestParamInfo<const char*>& Info) {
                           return std::string(Info.param);
                         });

// weston nested in sway (scripts/with-wayland.sh weston --nested): the
// virtual pointer reaches weston through sway, so the frame libdecor draws can be used as a user
// would: its title bar moves the window, its corner resizes it, its close
// button closes it.
class SwayNestedWeston : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(runtime);
    // The launcher's command writes the nested weston's environment, once it
    // answers, and holds it for as long as weston runs.
    const std::string env = std::string(runtime) + "/nested-weston.env";
    std::filesystem::remove(env);
    Weston = std::make_unique<Child>(std::vector<std::string>{
        BRIX_WITH_WAYLAND, "weston", "--nested", "--size", "800x600", "--", "sh", "-c",
        "printf 'XDG_RUNTIME_DIR=%s\\nWAYLAND_DISPLAY=%s\\n' \"$XDG_RUNTIME_DIR\" "
        "\"$WAYLAND_DISPLAY\" >\"$1.tmp\" && mv \"$1.tmp\" \"$1\" && "
        "exec tail --pid=\"$BRIX_COMPOSITOR_PID\" -f /dev/null",
        "sh", env});
    std::vector<std::string> nested;
    ASSERT_TRUE(PollUntil(20000,
                          [&] {
                            std::ifstream in(env);
                            nested.clear();
                            for (std::string line; std::getline(in, line);) nested.push_back(line);
                            return nested.size() == 2;
                          }))
        << "the nested weston did not start:\n"
        << Weston->Stderr();
    Demo = StartDemo(nested);
    ASSERT_TRUE(PollUntil(10000, [&] { return (Client = FindClient(Screenshot())).has_value(); }))
        << "no status bar appeared in the nested weston; stderr:\n"
        << Demo->Stderr();
    ASSERT_EQ(Client->Width, kClientWidth);
    ASSERT_EQ(Client->Height, kClientHeight);
    Pointer = std::make_unique<VirtualPointer>(BRIX_VIRTUAL_POINTER);
    ASSERT_TRUE(Pointer->Started());
    // weston takes a pointer when sway's seat gains one, and the demo takes
    // weston's: the sizing shape over the grip shows both have it.
    double sizing = 0, arrow = 0;
    ASSERT_TRUE(ShowsShape(*Pointer, Client->X + Client->Width - 6, Client->Y + Client->Height - 6,
                           SizingCursor(), ArrowCursor(), sizing, arrow))
        << "no sizing shape over the grip (" << sizing << " against " << arrow << ")";
  }

  // Presses at (X, Y), moves ten times by (Dx, Dy) and lets go.
  void Drag(int X, int Y, int Dx, int Dy) {
    ASSERT_TRUE(Pointer->MoveTo(X, Y));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(Pointer->Press());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(Pointer->MoveBy(Dx, Dy));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(Pointer->Release());
    ASSERT_TRUE(Pointer->Park());
  }

  std::unique_ptr<Child> Weston;
  std::unique_ptr<Child> Demo;
  std::optional<Box> Client;
  std::unique_ptr<VirtualPointer> Pointer;
};

TEST_F(SwayNestedWeston, TitleBarDragMovesTheWindow) {
  const Box before = *Client;
  Drag(before.X + 40, before.Y - 14, 10, 5);
  const Box moved{before.X + 100, before.Y + 50, before.Width, before.Height};
  std::optional<Box> now;
  EXPECT_TRUE(PollUntil(5000, [&] { return (now = FindClient(Screenshot())) == moved; }))
      << "client area at (" << (now ? now->X - before.X : 0) << ", "
      << (now ? now->Y - before.Y : 0) << ") from where it was";
}

// libdecor's frame takes the presses just outside the client area's corner.
TEST_F(SwayNestedWeston, FrameCornerDragResizesTheWindow) {
  const Box before = *Client;
  Drag(before.X + before.Width + 3, before.Y + before.Height + 3, 10, 5);
  const Box grown{before.X, before.Y, before.Width + 100, before.Height + 50};
  std::optional<Box> now;
  EXPECT_TRUE(PollUntil(5000, [&] { return (now = FindClient(Screenshot())) == grown; }))
      << "client area " << (now ? now->Width : 0) << " x " << (now ? now->Height : 0);
  ExpectStatusBarDrawn(Screenshot().Crop(grown.X, grown.Y, grown.Width, grown.Height));
}

// The close button: the last of the title bar's buttons, over the client
// area's right end.
TEST_F(SwayNestedWeston, CloseButtonEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(Pointer->MoveTo(Client->X + Client->Width - 16, Client->Y - 14));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(Pointer->Press());
  ASSERT_TRUE(Pointer->Release());
  const std::optional<int> status = Demo->WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running after its close button was clicked";
  EXPECT_EQ(*status, 0);
}

// ---- weston ----------------------------------------------------------------

class WestonDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "weston") << "run under scripts/with-wayland.sh weston";
    Desktop = Screenshot();
    ASSERT_GT(Desktop.Width, 0) << "weston-screenshooter failed (weston needs --debug)";
    // weston has no window list to ask for titles: its protocol dump shows
    // what each client asked for.
    char name[] = "/tmp/brix-wltest-proto.XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    ProtocolDump = name;
    Protocol = std::make_unique<Child>(
        std::vector<std::string>{"weston-debug", "-o", ProtocolDump, "proto"});
    ASSERT_TRUE(PollUntil(5000, [&] { return std::filesystem::file_size(ProtocolDump) > 0; }))
        << "weston-debug wrote no protocol dump:\n"
        << Protocol->Stderr();
    Demo = StartDemo();
    ASSERT_TRUE(Demo->Started());
    ASSERT_TRUE(PollUntil(10000, [&] { return FindClient(Screenshot()).has_value(); }))
        << "no status bar appeared on the output; stderr:\n"
        << Demo->Stderr();
  }

  Image CaptureClient() {
    const Image screen = Screenshot();
    const std::optional<Box> c = FindClient(screen);
    if (!c) return {};
    return screen.Crop(c->X, c->Y, c->Width, c->Height);
  }

  void TearDown() override {
    Protocol.reset();
    if (!ProtocolDump.empty()) unlink(ProtocolDump.c_str());
  }

  std::string ProtocolRequests() {
    std::ifstream in(ProtocolDump);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Image Desktop;
  std::string ProtocolDump;
  std::unique_ptr<Child> Protocol;
  std::unique_ptr<Child> Demo;
};

TEST_F(WestonDemo, OpensWithItsTitleAndAppIdAndAClientSideTitleBarAtTheDesignedClientSize) {
  const std::string requests = ProtocolRequests();
  EXPECT_NE(requests.find(std::string(".set_title(\"") + kTitle + "\")"), std::string::npos)
      << "no toplevel titled \"" << kTitle << "\"";
  EXPECT_NE(requests.find(std::string(".set_app_id(\"") + kAppId + "\")"), std::string::npos)
      << "no toplevel with app_id " << kAppId;

  const Image screen = Screenshot();
  const std::optional<Box> client = FindClient(screen);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Width, kClientWidth);
  EXPECT_EQ(client->Height, kClientHeight);
  ExpectDesignedPixels(screen.Crop(client->X, client->Y, client->Width, client->Height));
  // weston draws no frame: a title bar above the client area is the
  // program's own, where the empty desktop was.
  ASSERT_GE(client->Y, 24) << "no room above the client area for a title bar";
  int changed = 0, counted = 0;
  for (int y = client->Y - 20; y < client->Y; ++y)
    for (int x = client->X; x < client->X + client->Width; ++x, ++counted)
      changed += screen.At(x, y) != Desktop.At(x, y);
  EXPECT_GT(changed, counted * 9 / 10) << "no title bar above the client area";
}

TEST_F(WestonDemo, ClockTextAndProgressMoveOnEverySecond) {
  ExpectClockAndProgressMoveOn([&] { return CaptureClient(); });
}

TEST_F(WestonDemo, LosingTheCompositorEndsTheProgramWithStatusOne) {
  ExpectCompositorLossEndsWithStatusOne(*Demo);
}

}  // namespace

// The real BrixDemo on an X server whose resources say 192 dots per inch
// (Xft.dpi in the root window's RESOURCE_MANAGER, set before the demo
// starts): a window of twice the designed size in device pixels, its
// pixels the 1x ones doubled but for text drawn at the device size, its
// size hints and its grip in device pixels; then the resource changed while
// it runs, and BRIX_SCALE's override.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <brix/windows/WinUser.h>
#include <brix/windows/WindowSystem.h>

#include "DemoPixels.h"
#include "DemoWindow.h"
#include "PrivateServer.h"

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace demopixels;

// A server of its own (with a window manager when Wm): the resources set
// here are seen by nobody else. Its connection writes RESOURCE_MANAGER as
// xrdb does.
class ScaledServer {
 public:
  explicit ScaledServer(bool Wm = false)
      : FServer("1920x1080x24",
                Wm ? std::vector<std::string>{"--wm"} : std::vector<std::string>{}) {
    if (!FServer.Number().empty()) FDpy = XOpenDisplay(FServer.Name().c_str());
  }
  ~ScaledServer() {
    if (FDpy) XCloseDisplay(FDpy);
  }
  bool Started() const { return FDpy != nullptr; }
  std::string Name() const { return FServer.Name(); }

  void SetResources(const std::string& Text) {
    const Atom property = XInternAtom(FDpy, "RESOURCE_MANAGER", False);
    XChangeProperty(FDpy, DefaultRootWindow(FDpy), property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Text.data()), int(Text.size()));
    XSync(FDpy, False);
  }

  // xdotool on this server.
  bool Xdotool(const std::string& Arguments) {
    const std::string line = "DISPLAY=" + Name() + " xdotool " + Arguments + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }

 private:
  PrivateServer FServer;
  ::Display* FDpy = nullptr;
};

// Other resources around the line, as a desktop session writes them.
const std::string kDpi192 =
    "Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
const std::string kDpi96 = "Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t96\nXft.hinting:\t1\n";

std::unique_ptr<DemoWindow> StartDemo(const ScaledServer& Server, const char* Scale = nullptr) {
  DemoLaunch launch;
  launch.Display = Server.Name();
  if (Scale) launch.Wrapper = {"/usr/bin/env", std::string("BRIX_SCALE=") + Scale};
  return DemoWindow::Start(BRIX_DEMO_PROGRAM, kTitle, 10000, launch);
}

// The designed client area at a whole scale, once painted: the bar's top
// line where it belongs.
DemoImage Painted(DemoWindow& Demo, int Factor) {
  DemoImage image;
  PollUntil(5000, [&] {
    image = Demo.Capture();
    return image.Width == kClientWidth * Factor && image.Height == kClientHeight * Factor &&
           IsNear(image.At(124 * Factor, 145 * Factor), kTopLine, 0) &&
           IsNear(image.At(124 * Factor, 146 * Factor), kRow1, 0);
  });
  return image;
}

class DemoScaleE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Server.Started()) << "Xvfb did not start";
    Server.SetResources(kDpi192);
    Demo = StartDemo(Server);
    ASSERT_TRUE(Demo) << "no window titled \"" << kTitle << "\" appeared";
  }

  ScaledServer Server;
  std::unique_ptr<DemoWindow> Demo;
};

// Centred on the screen of 960 x 540 logical pixels, at twice the designed
// size; every pixel the 1x demo's doubled (a second demo, told 1x through
// BRIX_SCALE, beside it) but for the text, which is twice as tall and not
// enlarged.
TEST_F(DemoScaleE2E, OpensAtTwiceTheDesignedSizeWithTheOneTimesPixelsDoubled) {
  const RECT frame = win::FrameInsets(WS_OVERLAPPEDWINDOW, 0);
  const int left = 2 * ((960 - 440) / 2 + frame.left), top = 2 * ((540 - 201) / 2 + frame.top);
  EXPECT_EQ(Demo->Geometry(), (RECT{left, top, left + 864, top + 334}));
  const DemoImage doubled = Painted(*Demo, 2);

  std::unique_ptr<DemoWindow> plain = StartDemo(Server, "1");
  ASSERT_TRUE(plain);
  const DemoImage one = Painted(*plain, 1);
  ExpectDesignedPixels(one);
  EXPECT_TRUE(ScaledByNearest(doubled, one, 2));
  ExpectTextAtDeviceSize(doubled, one, 2);
}

TEST_F(DemoScaleE2E, SizeHintsAreInDevicePixels) {
  const DemoSizeHints hints = Demo->NormalHints();
  EXPECT_TRUE(hints.HasMin);
  EXPECT_EQ(hints.Min, (SIZE{2 * (136 - 8), 2 * kBarHeight}));
  EXPECT_FALSE(hints.HasMax);
}

// Drags the grip 200 x 120 device pixels (100 x 60 logical ones), in two
// moves: the window follows exactly, and its grip is drawn in the new
// corner.
void ExpectGripDragGrowsByDevicePixels(ScaledServer& Server, DemoWindow& Demo) {
  Painted(Demo, 2);
  const RECT before = Demo.Geometry();
  const POINT grip{before.right - 6, before.bottom - 6};
  const auto at = [&](int Dx, int Dy) {
    return std::to_string(grip.x + Dx) + " " + std::to_string(grip.y + Dy);
  };
  ASSERT_TRUE(Server.Xdotool("mousemove " + at(0, 0) + " sleep 0.2 mousedown 1 sleep 0.2 " +
                             "mousemove " + at(100, 60) + " sleep 0.2 mousemove " + at(200, 120) +
                             " sleep 0.2 mouseup 1"));
  const RECT grown{before.left, before.top, before.right + 200, before.bottom + 120};
  EXPECT_TRUE(PollUntil(5000, [&] { return Demo.Geometry() == grown; }))
      << "client area ends at (" << Demo.Geometry().right - before.right << ", "
      << Demo.Geometry().bottom - before.bottom << ") from where it did";
  DemoImage image;
  EXPECT_TRUE(PollUntil(3000, [&] {
    image = Demo.Capture();
    return image.Width == 1064 && IsNear(image.At(image.Width - 8, image.Height - 24), kGripCore);
  })) << "the grip is not drawn in the grown window's corner";
}

// Without a window manager the program's own size loop follows the
// pointer, whose device positions reach it as logical ones.
TEST_F(DemoScaleE2E, GripDragInDevicePixelsResizesByHalfAsManyLogicalOnes) {
  ExpectGripDragGrowsByDevicePixels(Server, *Demo);
}

// Under a window manager the grip hands the resize over
// (_NET_WM_MOVERESIZE at the press's device position), and the sizes the
// window manager gives come back as logical ones.
TEST(DemoScaleWithWindowManager, GripHandsTheResizeOverInDevicePixels) {
  ScaledServer server(true);
  ASSERT_TRUE(server.Started()) << "Xvfb or openbox did not start";
  server.SetResources(kDpi192);
  std::unique_ptr<DemoWindow> demo = StartDemo(server);
  ASSERT_TRUE(demo);
  const RECT r = demo->Geometry();
  EXPECT_EQ(r.right - r.left, 864);
  EXPECT_EQ(r.bottom - r.top, 334);
  ExpectGripDragGrowsByDevicePixels(server, *demo);
}

// Xft.dpi back to 96 while the demo runs: the window goes back to the
// designed size in device pixels and paints as at 1x; to 192 again, and it
// doubles again. The window keeps its place on the screen.
TEST_F(DemoScaleE2E, ResourceChangedWhileRunningRescalesTheWindow) {
  Painted(*Demo, 2);
  const RECT at2 = Demo->Geometry();
  Server.SetResources(kDpi96);
  EXPECT_TRUE(PollUntil(5000,
                        [&] {
                          const RECT r = Demo->Geometry();
                          return r.right - r.left == kClientWidth &&
                                 r.bottom - r.top == kClientHeight;
                        }))
      << "still " << Demo->Geometry().right - Demo->Geometry().left << " wide";
  EXPECT_EQ(Demo->Geometry().left, at2.left);
  EXPECT_EQ(Demo->Geometry().top, at2.top);
  ExpectDesignedPixels(Painted(*Demo, 1));
  EXPECT_EQ(Demo->NormalHints().Min, (SIZE{136 - 8, kBarHeight}));

  Server.SetResources(kDpi192);
  EXPECT_TRUE(PollUntil(5000, [&] { return Demo->Geometry() == at2; }));
  EXPECT_TRUE(Near(Painted(*Demo, 2).At(124 * 2, 146 * 2 + 1), kRow1, 0));
}

// BRIX_SCALE wins over the resource, changes of which it then ignores; a
// value that is no scale is refused on standard error and the resource
// used instead.
TEST(DemoScaleOverride, OverrideWinsAndGarbageIsRefusedWithAMessage) {
  ScaledServer server;
  ASSERT_TRUE(server.Started()) << "Xvfb did not start";
  server.SetResources(kDpi192);
  std::unique_ptr<DemoWindow> demo = StartDemo(server, "1.5");
  ASSERT_TRUE(demo);
  const RECT r = demo->Geometry();
  EXPECT_EQ(r.right - r.left, 648);
  EXPECT_EQ(r.bottom - r.top, 251);
  server.SetResources(kDpi96);
  EXPECT_FALSE(PollUntil(1000, [&] {
    const RECT now = demo->Geometry();
    return now.right - now.left != 648;
  })) << "the override gave way to the resource";
  demo.reset();

  server.SetResources(kDpi192);
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  DemoLaunch launch;
  launch.Display = server.Name();
  launch.StderrFd = err[1];
  launch.Wrapper = {"/usr/bin/env", "BRIX_SCALE=huge"};
  std::unique_ptr<DemoWindow> refused = DemoWindow::Start(BRIX_DEMO_PROGRAM, kTitle, 10000, launch);
  close(err[1]);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Geometry().right - refused->Geometry().left, 864);
  refused->RequestClose();
  EXPECT_EQ(refused->WaitForExit(5000), 0);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(err[0]);
  EXPECT_NE(text.find("BRIX_SCALE=\"huge\""), std::string::npos) << text;
}

}  // namespace

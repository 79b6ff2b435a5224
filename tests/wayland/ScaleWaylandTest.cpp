// The real BrixDemo on outputs of scale 2: weston headless with --scale=2
// and sway with its output at 2, and, on sway, the window moved between
// outputs of scales 1 and 2, and the popup probe's hint and menu. Each time the scale the client
// committed with its buffers (its WAYLAND_DEBUG log), and the screenshot's sharpness: the window's
// device pixels are its 1x pixels doubled but for the text, which is drawn at the device size. Each
// suite runs under scripts/with-wayland.sh with its compositor and scale (CMakeLists.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoOnScreen.h"
#include "DemoPixels.h"
#include "WaylandBed.h"

namespace {

using namespace wltest;
using namespace demopixels;

constexpr const char* kAppId = "BrixDemo";

std::unique_ptr<Child> StartLoggedDemo() {
  return std::make_unique<Child>(std::vector<std::string>{BRIX_DEMO_PROGRAM},
                                 std::vector<std::string>{"WAYLAND_DEBUG=1"});
}

// The buffer scales each surface of the client committed, in order, from
// its protocol log, by the role it got: its toplevel's (the first surface
// with xdg_surface.get_toplevel; libdecor's own surfaces are its frame's)
// and its popups' (each surface that got xdg_surface.get_popup).
struct Committed {
  std::vector<int> Toplevel;
  std::vector<std::vector<int>> Popups;
};
Committed CommittedScales(const std::string& Log) {
  static const std::regex created(
      R"(-> wl_compositor@\d+\.create_surface\(new id wl_surface@(\d+)\))");
  static const std::regex xdg(R"(get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))");
  static const std::regex role(R"(-> xdg_surface@(\d+)\.get_(toplevel|popup)\()");
  static const std::regex scale(R"(-> wl_surface@(\d+)\.set_buffer_scale\((\d+)\))");
  // Ids come back once their objects go: each surface by the order it was made.
  std::map<std::string, int> surfaceOf, xdgOf;
  std::vector<std::vector<int>> scales;
  std::vector<std::string> roles;
  std::istringstream lines(Log);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, m, created)) {
      surfaceOf[m[1].str()] = int(scales.size());
      scales.emplace_back();
      roles.emplace_back();
    } else if (std::regex_search(line, m, xdg) && surfaceOf.count(m[2].str())) {
      xdgOf[m[1].str()] = surfaceOf[m[2].str()];
    } else if (std::regex_search(line, m, role) && xdgOf.count(m[1].str())) {
      std::string& r = roles[std::size_t(xdgOf[m[1].str()])];
      if (r.empty()) r = m[2].str();
    } else if (std::regex_search(line, m, scale) && surfaceOf.count(m[1].str())) {
      scales[std::size_t(surfaceOf[m[1].str()])].push_back(std::stoi(m[2].str()));
    }
  }
  Committed c;
  bool toplevel = false;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (roles[i] == "toplevel" && !toplevel) {
      c.Toplevel = scales[i];
      toplevel = true;
    } else if (roles[i] == "popup") {
      c.Popups.push_back(scales[i]);
    }
  }
  return c;
}

// The last scale committed, 0 for none.
int Last(const std::vector<int>& Scales) { return Scales.empty() ? 0 : Scales.back(); }

// The client area, at a whole scale Factor, out of a screenshot of an
// output at that scale; empty until its bar is painted.
Image ClientAt(const Image& Screen, int Factor) {
  const std::optional<Box> c = FindClient(EveryNth(Screen, Factor));
  if (!c || c->Width != kClientWidth || c->Height != kClientHeight) return {};
  return Screen.Crop(c->X * Factor, c->Y * Factor, c->Width * Factor, c->Height * Factor);
}

// A 2x client area that shows itself sharp: its blocks of 2 x 2 are its own
// 1x pixels (the designed ones) doubled but for the text, which is drawn
// at the device size. An output that enlarged a 1x buffer would show no
// text of twice the height; one that filtered it, no clean blocks.
void ExpectSharpAtTwo(const Image& Client) {
  ASSERT_EQ(Client.Width, 2 * kClientWidth);
  const Image one = EveryNth(Client, 2);
  ExpectDesignedPixels(one);
  EXPECT_TRUE(ScaledByNearest(Client, one, 2));
  ExpectTextAtDeviceSize(Client, one, 2);
}

// ---- weston --scale=2 ------------------------------------------------------

TEST(WestonScale, BuffersAreCommittedAtScaleTwoAndShowSharp) {
  ASSERT_EQ(Compositor(), "weston") << "run under scripts/with-wayland.sh weston --scale 2";
  std::unique_ptr<Child> demo = StartLoggedDemo();
  Image client;
  ASSERT_TRUE(PollUntil(10000, [&] { return (client = ClientAt(Screenshot(), 2)).Width > 0; }))
      << "no status bar of twice the designed size appeared; stderr:\n"
      << demo->Stderr().substr(0, 4000);
  EXPECT_EQ(CommittedScales(demo->Stderr()).Toplevel, std::vector<int>{2});
  ExpectSharpAtTwo(client);
}

// ---- sway ------------------------------------------------------------------

class SwayScale : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Compositor(), "sway") << "run under scripts/with-wayland.sh sway --scale 2";
    // The first output; the last test adds a second, which this sway
    // cannot take away again.
    const std::vector<SwayOutput> outputs = SwayOutputs();
    ASSERT_FALSE(outputs.empty());
    First = outputs[0];
    ASSERT_EQ(First.Scale, 2) << "the output is not at scale 2";
    Demo = StartLoggedDemo();
    ASSERT_TRUE(PollUntil(10000, [&] { return FindSwayWindow(kAppId).has_value(); }))
        << "no window with app_id " << kAppId << " appeared; stderr:\n"
        << Demo->Stderr().substr(0, 4000);
  }

  // The window's client area on `Output` at its whole scale, once painted.
  Image Capture(const SwayOutput& Output) {
    const int factor = int(Output.Scale);
    Image client;
    PollUntil(5000, [&] {
      const std::optional<SwayWindow> w = FindSwayWindow(kAppId);
      const Image screen = Screenshot(false, Output.Name);
      if (!w || screen.Width == 0) return false;
      const Box& c = w->Client;
      const int x = (c.X - Output.Rect.X) * factor, y = (c.Y - Output.Rect.Y) * factor;
      if (c.Width != kClientWidth || c.Height != kClientHeight || x < 0 || y < 0 ||
          x + c.Width * factor > screen.Width || y + c.Height * factor > screen.Height)
        return false;
      client = screen.Crop(x, y, c.Width * factor, c.Height * factor);
      return IsNear(client.At(124 * factor, 146 * factor), kRow1, 0);
    });
    return client;
  }

  // Whether the window lies on `Output` (its client area's middle does).
  bool On(const SwayOutput& Output) {
    const std::optional<SwayWindow> w = FindSwayWindow(kAppId);
    if (!w) return false;
    const int x = w->Client.X + w->Client.Width / 2, y = w->Client.Y + w->Client.Height / 2;
    const Box& o = Output.Rect;
    return x >= o.X && x < o.X + o.Width && y >= o.Y && y < o.Y + o.Height;
  }

  // Puts back what a test changed of sway's output when it ends.
  struct Undo {
    std::string Command;
    ~Undo() {
      if (!Command.empty()) SwayCommand(Command);
    }
  };

  SwayOutput First;
  std::unique_ptr<Child> Demo;
};

// The logical size in sway's tree, buffers of scale 2, sharp pixels.
TEST_F(SwayScale, OutputAtTwoGetsBuffersOfScaleTwoAtTheDesignedLogicalSize) {
  const Image client = Capture(First);
  const std::optional<SwayWindow> window = FindSwayWindow(kAppId);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Client.Width, kClientWidth);
  EXPECT_EQ(window->Client.Height, kClientHeight);
  EXPECT_EQ(CommittedScales(Demo->Stderr()).Toplevel, std::vector<int>{2});
  ExpectSharpAtTwo(client);
}

// At 1.5 this sway (1.7) offers no wp_fractional_scale_v1: outputs report
// the scale rounded up, 2, and the client draws at 2 for sway to reduce.
TEST_F(SwayScale, FractionalOutputScaleWithoutTheProtocolDrawsAtTheWholeScaleAbove) {
  ASSERT_TRUE(SwayCommand("output " + First.Name + " scale 1.5"));
  const Undo restore{"output " + First.Name + " scale 2"};
  ASSERT_TRUE(PollUntil(5000, [&] { return SwayOutputs().at(0).Scale == 1.5; }));
  ASSERT_TRUE(PollUntil(5000, [&] { return FindSwayWindow(kAppId).has_value(); }));
  const std::string log = Demo->Stderr();
  EXPECT_EQ(log.find("wp_fractional_scale_manager_v1"), std::string::npos)
      << "this sway offers fractional scales: the test should check them";
  EXPECT_EQ(Last(CommittedScales(log).Toplevel), 2);
  const std::optional<SwayWindow> window = FindSwayWindow(kAppId);
  EXPECT_EQ(window->Client.Width, kClientWidth);
  EXPECT_EQ(window->Client.Height, kClientHeight);
}

// Hints and menus are popups of their owner's surface: on the output of
// scale 2 each is committed at 2 too (the popup probe's hint and menu).
TEST_F(SwayScale, HintAndMenuPopupsAreCommittedAtScaleTwo) {
  Child probe({BRIX_POPUP_PROBE}, {"WAYLAND_DEBUG=1"});
  std::optional<SwayWindow> form;
  ASSERT_TRUE(PollUntil(10000, [&] {
    return probe.Stdout().find("cursor ") != std::string::npos &&
           (form = FindSwayWindow("wayland_popup_probe")).has_value();
  })) << "the popup probe did not show";
  int x = 0, y = 0, w = 0, h = 0;
  std::istringstream control(probe.Stdout().substr(probe.Stdout().find("control ") + 8));
  control >> x >> y >> w >> h;
  ASSERT_GT(w, 0) << probe.Stdout();
  // The virtual pointer counts in the output's own pixels.
  const int at = 2 * (form->Client.X + x + w / 2), atY = 2 * (form->Client.Y + y + h / 2);
  VirtualPointer pointer(BRIX_VIRTUAL_POINTER);
  ASSERT_TRUE(pointer.Started());
  const auto popups = [&] { return CommittedScales(probe.Stderr()).Popups; };
  EXPECT_TRUE(PollUntil(15000, [&] {
    pointer.Park();
    pointer.MoveTo(at, atY);
    return PollUntil(3000, [&] { return !popups().empty() && !popups()[0].empty(); });
  })) << "no hint came up";
  ASSERT_TRUE(pointer.Press(VirtualPointer::kRightButton));
  ASSERT_TRUE(pointer.Release(VirtualPointer::kRightButton));
  EXPECT_TRUE(PollUntil(5000, [&] { return popups().size() >= 2 && !popups()[1].empty(); }))
      << "no menu came up";
  for (const std::vector<int>& scales : popups()) EXPECT_EQ(scales, std::vector<int>{2});
  EXPECT_EQ(CommittedScales(probe.Stderr()).Toplevel, std::vector<int>{2});
  pointer.Park();
}

// A second output of scale 1 beside the first: the window moved there is
// committed at scale 1 and shows the designed pixels; moved back, at 2,
// its pixels are those 1x ones doubled but for the text.
TEST_F(SwayScale, WindowMovedBetweenOutputsOfScaleOneAndTwoRendersAtEach) {
  std::vector<SwayOutput> outputs = SwayOutputs();
  if (outputs.size() < 2) {
    ASSERT_TRUE(SwayCommand("create_output"));
  }
  ASSERT_TRUE(PollUntil(5000, [&] { return (outputs = SwayOutputs()).size() == 2; }));
  const std::string second = outputs[1].Name;
  ASSERT_TRUE(SwayCommand("output " + second + " scale 1 position " +
                          std::to_string(First.Rect.Width) + " 0"));
  SwayOutput other;
  ASSERT_TRUE(PollUntil(5000, [&] {
    for (const SwayOutput& o : SwayOutputs())
      if (o.Name == second && o.Scale == 1 && o.Rect.X == First.Rect.Width) other = o;
    return !other.Name.empty();
  }));
  const Image two = Capture(First);

  ASSERT_TRUE(SwayCommand(std::string("[app_id=\"") + kAppId + "\"] move to output " + second));
  ASSERT_TRUE(PollUntil(5000, [&] { return On(other); })) << "the window did not move";
  ASSERT_TRUE(PollUntil(5000, [&] { return Last(CommittedScales(Demo->Stderr()).Toplevel) == 1; }))
      << "no buffer of scale 1 committed on the output of scale 1";
  const Image one = Capture(other);
  ExpectDesignedPixels(one);

  ASSERT_TRUE(SwayCommand(std::string("[app_id=\"") + kAppId + "\"] move to output " + First.Name));
  ASSERT_TRUE(PollUntil(5000, [&] { return On(First); })) << "the window did not move back";
  ASSERT_TRUE(PollUntil(5000, [&] { return Last(CommittedScales(Demo->Stderr()).Toplevel) == 2; }))
      << "no buffer of scale 2 committed on the output of scale 2";
  EXPECT_EQ(CommittedScales(Demo->Stderr()).Toplevel, (std::vector<int>{2, 1, 2}));
  const Image back = Capture(First);
  EXPECT_TRUE(ScaledByNearest(back, one, 2));
  ExpectTextAtDeviceSize(back, one, 2);
  EXPECT_TRUE(ScaledByNearest(two, one, 2)) << "the first frames at 2 differ";
}

}  // namespace

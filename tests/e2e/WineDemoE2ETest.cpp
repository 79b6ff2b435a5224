// The Windows build of the demo under Wine, on an X server without a window
// manager: the window and its client size, the status bar's pixels, the clock
// and the progress bar moving on, the size grip's drag through the system's
// own sizing loop, the exit status after closing, a start-up failure shown
// in the system's message box, and without an X display the reason written
// to standard error.
//
// BRIX_WINE names Wine's loader, BRIX_WINDOWS_DEMO the cross-built
// BrixDemo.exe and BRIX_WINDOWS_STARTUP_FAILURE a program whose start-up
// fails (scripts/check-windows.sh sets all three, and WINEPREFIX).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "DemoChecks.h"
#include "DemoPixels.h"
#include "DemoWindow.h"
#include "PrivateServer.h"

namespace {

using namespace demopixels;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The launch through Wine's loader; a test fails when the setting is missing.
DemoLaunch ThroughWine() { return {.Wrapper = {Setting("BRIX_WINE")}}; }

void ExpectRunnable(const std::string& setting) {
  const std::string path = Setting(setting.c_str());
  ASSERT_FALSE(path.empty()) << setting << " is not set";
  ASSERT_EQ(access(path.c_str(), R_OK), 0) << setting << "=" << path << " cannot be read";
}

class WineDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
    ExpectRunnable("BRIX_WINE");
    ExpectRunnable("BRIX_WINDOWS_DEMO");
    Demo = DemoWindow::Start(Setting("BRIX_WINDOWS_DEMO"), kTitle, 30000, ThroughWine());
    ASSERT_TRUE(Demo) << "no window titled \"" << kTitle << "\" appeared";
    PollUntil(5000, [&] { return Near(Demo->Capture().At(124, 145), kTopLine); });
  }

  static void DragGrip(POINT From, POINT To) {
    ASSERT_TRUE(Xdotool(
        "mousemove " + std::to_string(From.x) + " " + std::to_string(From.y) +
        " sleep 0.3 mousedown 1 sleep 0.3 mousemove " + std::to_string((From.x + To.x) / 2) + " " +
        std::to_string((From.y + To.y) / 2) + " sleep 0.3 mousemove " + std::to_string(To.x) + " " +
        std::to_string(To.y) + " sleep 0.3 mouseup 1"));
  }

  std::unique_ptr<DemoWindow> Demo;
};

// Without a window manager, Wine's X window is the client area alone.
TEST_F(WineDemo, OpensAtItsDesignedClientSizeWithTheStatusBarDrawn) {
  const RECT client = Demo->Geometry();
  EXPECT_EQ(client.right - client.left, 432);
  EXPECT_EQ(client.bottom - client.top, 167);
  ExpectDesignedPixels(Demo->Capture());
}

TEST_F(WineDemo, ClockTextAndProgressMoveOnEverySecond) {
  demochecks::ExpectClockAndProgressMove(*Demo, 4000);
}

// Through the system's own sizing loop, which the grip hands the drag to.
TEST_F(WineDemo, GripDragResizesTheWindowDownToTheMinimumHeight) {
  demochecks::ExpectGripDragResizes(*Demo, DragGrip);
}

TEST_F(WineDemo, ClosingTheWindowEndsTheProgramWithStatusZero) {
  Demo->RequestClose();
  const std::optional<int> status = Demo->WaitForExit(10000);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 0);
}

// The program's title comes from its file name: the box's caption.
TEST(WineStartupFailure, IsShownInTheSystemsMessageBoxAndEndsWithStatusOne) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
  ExpectRunnable("BRIX_WINE");
  ExpectRunnable("BRIX_WINDOWS_STARTUP_FAILURE");
  auto program = DemoWindow::Launch(Setting("BRIX_WINDOWS_STARTUP_FAILURE"), ThroughWine());
  ASSERT_TRUE(program);
  const unsigned long box = program->WaitForWindow("Startupfailure", 30000);
  ASSERT_NE(box, 0u) << "no message box appeared";
  EXPECT_FALSE(program->WaitForExit(500).has_value()) << "the program ended under its box";
  program->RequestClose(box);
  const std::optional<int> status = program->WaitForExit(10000);
  ASSERT_TRUE(status.has_value()) << "still running after its box was closed";
  EXPECT_EQ(*status, 1);
}

// Without an X display to reach, the system can make no window and show no
// box: the demo ends with status 1 and says on standard error what failed,
// in the system's words (or the call alone when the system gives no error
// code), rather than nothing. `display` is what DISPLAY becomes
// (empty: unset).
void ExpectReasonOnStandardError(const std::string& display) {
  ExpectRunnable("BRIX_WINE");
  ExpectRunnable("BRIX_WINDOWS_DEMO");
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  DemoLaunch launch;
  launch.StderrFd = err[1];
  launch.Wrapper = {"/usr/bin/env"};
  if (display.empty())
    launch.Wrapper.insert(launch.Wrapper.end(), {"-u", "DISPLAY"});
  else
    launch.Wrapper.push_back("DISPLAY=" + display);
  launch.Wrapper.push_back(Setting("BRIX_WINE"));
  auto program = DemoWindow::Launch(Setting("BRIX_WINDOWS_DEMO"), launch);
  close(err[1]);
  ASSERT_TRUE(program);
  const std::optional<int> status = program->WaitForExit(60000);
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_EQ(*status, 1);
  const std::string line = PrivateServer::ReadLine(err[0], 5000);
  close(err[0]);
  // The system's text follows when it gives an error ("...: DLL
  // initialization failed" once its desktop process has run on a display);
  // standard error is in text mode: a Windows line ending.
  const std::string named = "Brixdemo: cannot create a window: CreateWindowExW failed";
  EXPECT_EQ(line.substr(0, named.size()), named) << line;
  EXPECT_TRUE(line.ends_with(".\r")) << line;
  EXPECT_EQ(line.find("(error "), std::string::npos) << "a number, not the reason: " << line;
}

TEST(WineWithoutDisplay, TheDemoEndsWithStatusOneAndTheReasonOnStandardError) {
  ExpectReasonOnStandardError("");
}

// A display number no server answers on (its socket is checked to be absent).
TEST(WineWithoutDisplay, ADisplayThatDoesNotAnswerGivesTheReasonOnStandardErrorToo) {
  struct stat st;
  ASSERT_NE(stat("/tmp/.X11-unix/X987", &st), 0) << "a server listens on :987";
  ExpectReasonOnStandardError(":987");
}

}  // namespace

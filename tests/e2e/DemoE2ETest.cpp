// The real BrixDemo on an X server without a window manager: where its window
// opens, the status bar's pixels, the clock and the progress bar moving on,
// the size grip's drag, the size hints and the exit status after the window
// is closed, destroyed by another client or left without its X server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <brix/windows/WinUser.h>
#include <brix/windows/WindowSystem.h>

#include "DemoChecks.h"
#include "DemoPixels.h"
#include "DemoWindow.h"
#include "PrivateServer.h"

namespace {

using namespace demopixels;

// The message box's caption: the program's title, from its file name.
constexpr const char* kBoxTitle = "Brixdemo";

class DemoE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "No X display";
    Demo = DemoWindow::Start(BRIX_DEMO_PROGRAM, kTitle, 10000);
    ASSERT_TRUE(Demo) << "no window titled \"" << kTitle << "\" appeared";
    // The first paint can trail the mapping a little.
    PollUntil(3000, [&] { return Near(Demo->Capture().At(124, 145), kTopLine); });
  }

  // Presses the grip at `From` and lets go at `To` (screen coordinates).
  static void DragGrip(POINT From, POINT To) {
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(From.x) + " " + std::to_string(From.y) +
                        " sleep 0.2 mousedown 1 sleep 0.2 mousemove " + std::to_string(To.x) + " " +
                        std::to_string(To.y) + " sleep 0.2 mouseup 1"));
  }

  std::unique_ptr<DemoWindow> Demo;
};

TEST_F(DemoE2E, OpensCentredWithTheStatusBarAtItsDesignedSize) {
  const SIZE screen = Demo->ScreenSize();
  const RECT frame = win::FrameInsets(WS_OVERLAPPEDWINDOW, 0);
  const int left = (screen.cx - 440) / 2 + frame.left;
  const int top = (screen.cy - 201) / 2 + frame.top;
  EXPECT_EQ(Demo->Geometry(), (RECT{left, top, left + 432, top + 167}));

  ExpectDesignedPixels(Demo->Capture());
}

TEST_F(DemoE2E, ClockTextAndProgressMoveOnEverySecond) {
  demochecks::ExpectClockAndProgressMove(*Demo, 3000);
}

// Far above the window, the outer height stops at 56, which leaves the bar.
TEST_F(DemoE2E, GripDragResizesTheWindowDownToTheMinimumHeight) {
  demochecks::ExpectGripDragResizes(*Demo, DragGrip);
}

TEST_F(DemoE2E, ClosingTheWindowEndsTheProgramWithStatusZero) {
  Demo->RequestClose();
  const std::optional<int> status = Demo->WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 0);
}

// The window manager may make the window as large as it likes (a maximised
// or fullscreen window fills any screen), but no smaller than the bar.
TEST_F(DemoE2E, SizeHintsHoldTheMinimumAndSetNoMaximum) {
  const DemoSizeHints hints = Demo->NormalHints();
  EXPECT_TRUE(hints.HasMin);
  EXPECT_EQ(hints.Min, (SIZE{136 - 8, kBarHeight})) << "outer 136 x 56 less the frame";
  EXPECT_FALSE(hints.HasMax) << "maximum " << hints.Max.cx << " x " << hints.Max.cy;
}

TEST_F(DemoE2E, WindowDestroyedByAnotherClientEndsTheProgramWithStatusZero) {
  Demo->DestroyFromOutside();
  const std::optional<int> status = Demo->WaitForExit(5000);
  ASSERT_TRUE(status.has_value()) << "still running without its window";
  EXPECT_EQ(*status, 0);
}

// A report on a standard error whose reader has gone cannot be written: the
// program still ends with the status it promises, rather than being killed
// by SIGPIPE (141).
#ifndef BRIX_SANITIZED  // the sanitizers' shadow memory needs more than the limit
// A window far larger than memory allows (1 GB of back buffer under a 1 GB
// address-space limit): the program keeps its old buffer, says so in a
// box with text on the screen, paints whole again at a sane size, and the
// user's close of the main window while the box is up is not lost.
TEST(DemoOutOfMemory, HugeWindowIsReportedOnScreenAndTheProgramRecovers) {
  int err[2];
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  DemoLaunch launch;
  launch.StderrFd = err[1];
  launch.Wrapper = {"/bin/sh", "-c", "ulimit -v 1000000 && exec \"$0\""};
  std::unique_ptr<DemoWindow> demo = DemoWindow::Start(BRIX_DEMO_PROGRAM, kTitle, 10000, launch);
  close(err[1]);
  ASSERT_TRUE(demo) << "the demo did not start under the memory limit";
  PollUntil(3000, [&] { return GripDrawnInCorner(demo->Capture()); });

  demo->Resize(16000, 16000);
  const unsigned long box = demo->WaitForWindow(kBoxTitle, 10000);
  ASSERT_NE(box, 0u) << "no message box came up";
  const RECT at = demo->Geometry(box);
  const SIZE screen = demo->ScreenSize();
  EXPECT_GE(at.left, 0);
  EXPECT_GE(at.top, 0);
  EXPECT_LE(at.right, screen.cx);
  EXPECT_LE(at.bottom, screen.cy);
  EXPECT_TRUE(PollUntil(3000, [&] {  // the text, dark, right of the icon
    const DemoImage shown = demo->Capture(box);
    for (int y = 12; y < std::min(44, shown.Height); ++y)
      for (int x = 56; x < shown.Width; ++x)
        if ((shown.At(x, y) & 0xFF) < 100) return true;
    return false;
  })) << "the box shows no text";

  // Back to the designed size while the box is up: the bar is whole again.
  demo->Resize(432, 167);
  EXPECT_TRUE(PollUntil(5000, [&] {
    const DemoImage image = demo->Capture();
    return image.Width == 432 && GripDrawnInCorner(image);
  }));
  demo->RequestClose();     // held while the box is up...
  demo->RequestClose(box);  // ...and carried out once it is gone
  const std::optional<int> status = demo->WaitForExit(10000);
  close(err[0]);
  ASSERT_TRUE(status.has_value()) << "the close request was lost";
  EXPECT_EQ(*status, 0);
}
#endif

TEST(DemoBrokenStandardError, NoDisplayAtAllEndsWithStatusOne) {
  const int brokenStderr = BrokenPipe();
  ASSERT_GE(brokenStderr, 0);
  const pid_t demo = SpawnOnDisplay({BRIX_DEMO_PROGRAM}, "", -1, brokenStderr);
  close(brokenStderr);
  ASSERT_NE(demo, 0);
  const std::optional<int> status = WaitForStatus(demo, 10000);
  ASSERT_TRUE(status.has_value()) << "still running without a display";
  EXPECT_EQ(*status, 1);
}

// A screen whose colours go through a palette cannot show the back buffer:
// the program says so and ends with status 1.
TEST(DemoScreens, ColourMappedScreenIsRefusedWithAMessageAndStatusOne) {
  PrivateServer server("640x480x8");
  ASSERT_FALSE(server.Number().empty()) << "Xvfb did not start";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t demo = SpawnOnDisplay({BRIX_DEMO_PROGRAM}, server.Name(), -1, err[1]);
  close(err[1]);
  ASSERT_NE(demo, 0);
  const std::optional<int> status = WaitForStatus(demo, 10000);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(err[0]);
  ASSERT_TRUE(status.has_value()) << "still running on an 8-bit screen";
  EXPECT_EQ(*status, 1);
  EXPECT_NE(text.find("true colour visual is needed"), std::string::npos) << text;
}

TEST(DemoBrokenStandardError, LosingTheDisplayEndsWithStatusOne) {
  PrivateServer server;
  ASSERT_FALSE(server.Number().empty()) << "Xvfb did not start";
  const int brokenStderr = BrokenPipe();
  ASSERT_GE(brokenStderr, 0);
  auto demo = DemoWindow::Start(BRIX_DEMO_PROGRAM, kTitle, 10000, {server.Name(), brokenStderr});
  close(brokenStderr);
  ASSERT_TRUE(demo) << "no window on the private server";
  demo->Disconnect();
  server.Kill();
  const std::optional<int> status = demo->WaitForExit(10000);
  ASSERT_TRUE(status.has_value()) << "still running without its display";
  EXPECT_EQ(*status, 1);
}

}  // namespace

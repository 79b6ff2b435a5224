// The program entry: a normal run to the closing of the window, and the
// start-up failures it reports in a message box.
#include "BrixDemo.h"
#include "DemoFixture.h"

namespace {

using DemoEntryTest = DemoTest;

// Surfaces the headless display still holds (ids count up from 1).
int LiveSurfaces(const win::HeadlessDisplay& Display) {
  int live = 0;
  for (win::SurfaceId id = 1; id < 256; ++id) live += Display.Find(id) != nullptr;
  return live;
}

struct SeenAtClose {
  bool Visible = false;
  bool Zoomed = false;
  int Position = -1;
  AnsiString Clock;
  RECT Bar;
  SIZE Client;
};
SeenAtClose Seen;

// Registered as the initialisation hook: a timer of the application's own
// that looks at the running window after three and a half seconds of the
// headless clock, then closes it.
void CloseAfterThreeTicks() {
  auto* closer = new TTimer(Application);
  closer->SetInterval(3500);
  closer->SetOnTimer([](TObject*) {
    Seen = {
        bool(IsWindowVisible(Form1->Handle())), bool(IsZoomed(Form1->Handle())),
        Form1->VProgressBar1->Position(),       Form1->BrixStatusBar1->Panels()->Items(3)->Text(),
        Form1->BrixStatusBar1->BoundsRect(),    {Form1->ClientWidth(), Form1->ClientHeight()}};
    Form1->Close();
  });
}

TEST_F(DemoEntryTest, NormalRunEndsWithZeroWhenTheWindowCloses) {
  SetClock(8, 59, 58);
  Seen = {};
  InitProc = &CloseAfterThreeTicks;

  EXPECT_EQ(BrixDemoMain(), 0);

  EXPECT_TRUE(Seen.Visible);
  EXPECT_FALSE(Seen.Zoomed);
  EXPECT_EQ(Seen.Position, 65) << "35 when shown, then three ticks";
  EXPECT_EQ(Seen.Clock, "09:00:01");
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Application->ComponentCount(), 0) << "the window goes with the application's forms";
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(LiveSurfaces(*Display), 0);
}

TEST_F(DemoEntryTest, StartsMaximisedWhenTheProgramIsStartedSo) {
  Display->SetStartupShowCommand(SW_SHOWMAXIMIZED);
  Seen = {};
  InitProc = &CloseAfterThreeTicks;

  EXPECT_EQ(BrixDemoMain(), 0);

  EXPECT_TRUE(Seen.Zoomed);
  EXPECT_GT(Seen.Client.cx, 432);
  EXPECT_EQ(Seen.Bar, (RECT{0, Seen.Client.cy - 22, Seen.Client.cx, Seen.Client.cy}));
}

TEST_F(DemoEntryTest, NoTimerLeftIsReportedAndTheProgramFails) {
  win::SetTimerLimit(0);

  EXPECT_EQ(BrixDemoMain(), 1);

  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Not enough timers available.");
  EXPECT_EQ(Boxes[0].Caption, Application->Title());
  EXPECT_EQ(Boxes[0].Flags & MB_ICONERROR, UINT(MB_ICONERROR));
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(LiveSurfaces(*Display), 0);
}

TEST_F(DemoEntryTest, RealMessageBoxWaitsForTheUserThenTheProgramFails) {
  Application->SetMessageBoxHandler(nullptr);
  win::SetTimerLimit(0);
  Display->InjectDelay(500);
  Display->TypeKey(VK_RETURN, U'\r');

  EXPECT_EQ(BrixDemoMain(), 1);

  EXPECT_FALSE(Display->HasPendingInput()) << "the box took the key";
  EXPECT_GE(Display->MonotonicMs(), 1500u) << "the box stayed up until the key came";
  EXPECT_EQ(LiveSurfaces(*Display), 0);
}

TEST_F(DemoEntryTest, ForeignThrowAtStartUpShowsAnEmptyBox) {
  InitProc = [] { throw 42; };

  EXPECT_EQ(BrixDemoMain(), 1);

  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "");
  EXPECT_EQ(Form1, nullptr);
  EXPECT_EQ(LiveSurfaces(*Display), 0);
}

}  // namespace

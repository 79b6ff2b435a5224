// TForm1: what its constructor leaves behind, the clock text of a tick and
// the progress bar's cycle over many ticks.
#include <memory>

#include <brix/classes/MetaClass.h>

#include "DemoFixture.h"

namespace {

using Form1Test = DemoTest;

TEST_F(Form1Test, ConstructorRunsTheFirstTickBeforeAnyWindowExists) {
  SetClock(9, 5, 3);
  // Built with make_unique and never shown, so everything checked below is the constructor's work
  // alone.
  auto form = std::make_unique<TForm1>(nullptr);

  TVProgressBar* bar = form->VProgressBar1;
  EXPECT_EQ(bar->Parent(), form->BrixStatusBar1);
  EXPECT_EQ(bar->BoundsRect(), (RECT{126, 3, 267, 20}));
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Position(), 35) << "the stored 25 plus one step";
  EXPECT_EQ(form->BrixStatusBar1->Panels()->Items(3)->Text(), "09:05:03");
  EXPECT_TRUE(form->Timer1->Running());

  // Neither moving the progress bar into the status bar nor the first tick may force a window
  // handle into being.
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_FALSE(form->BrixStatusBar1->HandleAllocated());
  EXPECT_FALSE(bar->HandleAllocated());
}

TEST_F(Form1Test, PublishedFieldsAndHandlerAreFoundByName) {
  const TMetaClass* meta = TForm1::StaticClass();
  // Fatal, because the indexed reads below need three entries.
  ASSERT_EQ(meta->Fields().size(), 3u);
  EXPECT_EQ(meta->Fields()[0].Name, "BrixStatusBar1");
  EXPECT_EQ(meta->Fields()[1].Name, "Timer1");
  EXPECT_EQ(meta->Fields()[2].Name, "VProgressBar1");
  EXPECT_NE(meta->FindMethod("Timer1Timer"), nullptr);
  EXPECT_EQ(meta->ClassParent(), TForm::StaticClass());
}

TEST_F(Form1Test, FormWithoutDefinitionHasNoComponents) {
  // The 0 leaves the form without its definition, so the published pointers stay null.
  auto form = std::make_unique<TForm1>(nullptr, 0);
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(form->BrixStatusBar1, nullptr);
  EXPECT_EQ(form->Caption(), "");
}

TEST_F(Form1Test, ClockTextHasTwoDigitsPerField) {
  struct Case {
    int Hour, Minute, Second;
    const char* Expected;
  };
  const Case cases[] = {
      {9, 5, 3, "09:05:03"},    {0, 0, 0, "00:00:00"}, {10, 10, 10, "10:10:10"},
      {23, 59, 59, "23:59:59"}, {7, 0, 9, "07:00:09"},
  };
  // The global Form1 must be set here, since ClockPanelText reads the panel through it.
  Application->CreateForm(Form1);
  for (const Case& c : cases) {
    SetClock(c.Hour, c.Minute, c.Second);
    // Calling the handler directly ticks at the clock just set, with no time elapsing.
    Form1->Timer1Timer(Form1->Timer1);
    EXPECT_EQ(ClockPanelText(), c.Expected);
  }
}

TEST_F(Form1Test, EveryTickReadsTheClockAfresh) {
  SetClock(23, 59, 58);
  CreateAndShow();
  // No time has elapsed yet: this text comes from the tick the constructor ran.
  EXPECT_EQ(ClockPanelText(), "23:59:58");
  Elapse(1000);
  EXPECT_EQ(ClockPanelText(), "23:59:59");
  Elapse(1000);
  EXPECT_EQ(ClockPanelText(), "00:00:00");
}

TEST_F(Form1Test, ProgressRunsThroughItsCycleOneStepPerTick) {
  CreateAndShow();
  ASSERT_TRUE(Form1->VProgressBar1->HandleAllocated());
  EXPECT_EQ(Form1->VProgressBar1->Position(), 35);

  // 105 is asked for after 95 and clamped; the tick after 100 starts over.
  const int expected[] = {45, 55, 65, 75, 85, 95, 100, 0,   10, 20,
                          30, 40, 50, 60, 70, 80, 90,  100, 0,  10};
  // The first pass, from 35, reaches 100 only by clamping; the second, from 0, lands on it
  // exactly, so both ways of arriving at 100 are covered.
  for (int position : expected) {
    Elapse(1000);
    EXPECT_EQ(Form1->VProgressBar1->Position(), position);
  }
}

}  // namespace

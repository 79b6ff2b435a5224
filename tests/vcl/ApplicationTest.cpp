/*
 * Exercises the application object from form creation to its message loop, with emphasis on what
 * happens when user code throws. Exceptions are raised in a form's constructor, in a guarded
 * startup function, in the message box itself and in timer ticks. The tests then compare the
 * captured boxes, the exit status and the state left in the application. Two further tests pin
 * down the text helpers for messages and titles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include <brix/vcl/AppEntry.h>
#include <brix/vcl/Timer.h>

#include "VclFixture.h"

namespace {

class ApplicationTest : public VclTest {};

// The last byte decides: a full stop is added only if it is greater than '.', 0x2E. So '?' and
// digits get one, while '!' (0x21) and '-' (0x2D) do not. The accented case ends in byte 0xA9,
// which must compare as unsigned to count as above.
TEST(ExceptionMessageText, AppendsAFullStopAfterBytesAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"abc", "abc."}, {"abc?", "abc?."},     {"abc.", "abc."}, {"abc!", "abc!"},
      {"", ""},        {"line 3", "line 3."}, {"a-", "a-"},     {"caf\xC3\xA9", "caf\xC3\xA9."},
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionMessageText(c.message), c.shown) << c.message;
}

// Only the file name is cut, so the dot in the directory "x.y" does no harm. The first letter
// keeps its case: "BrixDemo" becomes "Brixdemo", but "demo" is not capitalised.
TEST(TitleFromExePath, FileNameCutAtTheFirstDotAndLowerCased) {
  EXPECT_EQ(TitleFromExePath("/usr/bin/BrixDemo"), "Brixdemo");
  EXPECT_EQ(TitleFromExePath("/opt/x.y/PROJECT1.EXE.bak"), "Project1");
  EXPECT_EQ(TitleFromExePath("demo"), "demo");
  EXPECT_EQ(TitleFromExePath(""), "");
}

class TThrowingForm;
// Declared ahead of the class so that its constructor can look at the very variable CreateForm is
// filling.
TThrowingForm* ThrowingRef = nullptr;
TThrowingForm* SeenDuringConstructor = nullptr;

class TThrowingForm : public TForm {
 public:
  explicit TThrowingForm(TComponent* Owner) : TForm(Owner, 0) {
    // Copies the variable while construction is still under way. A non-null copy proves that the
    // pointer was stored before the constructor ran.
    SeenDuringConstructor = ThrowingRef;
    throw EInvalidOperation("constructor failed");
  }
};

TEST_F(ApplicationTest, CreateFormStoresTheObjectFirstAndClearsItOnFailure) {
  EXPECT_THROW(Application->CreateForm(ThrowingRef), EInvalidOperation);
  EXPECT_NE(SeenDuringConstructor, nullptr);
  EXPECT_EQ(ThrowingRef, nullptr);
  // The failed form must leave no trace, neither as main form nor in the component list.
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, FirstFormBecomesTheMainForm) {
  TForm* first = nullptr;
  TForm* second = nullptr;
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_EQ(first->Owner(), Application);
  // Only the main form gets its window during CreateForm; the second form has none yet.
  EXPECT_TRUE(first->HandleAllocated());
  EXPECT_FALSE(second->HandleAllocated());
}

TEST_F(ApplicationTest, RunGuardedReportsStartupFailuresWithStatusOne) {
  EXPECT_EQ(RunGuarded([] { throw Exception("No timers"); }), 1);
  // A thrown int carries no message, so its box is shown with empty text but still counts as a
  // failure.
  EXPECT_EQ(RunGuarded([] { throw 42; }), 1);
  EXPECT_EQ(RunGuarded([] { ThrowingRef = nullptr, Application->CreateForm(ThrowingRef); }), 1);
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_EQ(Boxes[0].Text, "No timers.");
  EXPECT_EQ(Boxes[0].Caption, Application->Title());
  EXPECT_EQ(Boxes[0].Flags, MB_OK | MB_ICONERROR);
  EXPECT_EQ(Boxes[1].Text, "");
  EXPECT_EQ(Boxes[2].Text, "constructor failed.");
  // A function that returns normally gives status 0 and adds no box to the three above.
  EXPECT_EQ(RunGuarded([] {}), 0);
  EXPECT_EQ(Boxes.size(), 3u);
}

// Reporting never fails: a message box that raises (no font, no memory)
// leaves the message on standard error, and the status is still 1.
TEST_F(ApplicationTest, RunGuardedWritesToStandardErrorWhenTheBoxItselfFails) {
  const struct {
    const char* name;
    std::function<void()> raise;
  } boxes[] = {
      {"library exception", [] { throw EInvalidGraphic("Font: no font found"); }},
      {"other exception", [] { throw std::bad_alloc(); }},
      {"not an exception", [] { throw 7; }},
  };
  for (const auto& box : boxes) {
    // Replaces the capturing handler, so each round's box throws a different kind of object while
    // the startup failure is being reported.
    Application->SetMessageBoxHandler([&](const AnsiString&, const AnsiString&, UINT) -> int {
      box.raise();
      return IDOK;
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGuarded([] { throw Exception("No timers"); }), 1) << box.name;
    // The match is exact: the original message appears once, and the box's own exception adds
    // nothing to it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), Application->Title() + ": No timers.\n")
        << box.name;
  }
}

TEST_F(ApplicationTest, HandleExceptionIsSilentForAbort) {
  try {
    Abort();
  } catch (...) {
    // No exception is passed in, so the call has to be made inside the catch block, while the
    // exception is still current.
    Application->HandleException(nullptr);
  }
  EXPECT_TRUE(Boxes.empty());
  // An ordinary exception by the same route does show a box, so the silence above is due to Abort.
  try {
    throw EConvertError("bad value");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "bad value.");
}

// A tick that throws is reported and the loop and the timer go on.
TEST_F(ApplicationTest, ExceptionInATickIsShownAndTheLoopGoesOn) {
  TForm* form = nullptr;
  Application->CreateForm(form);
  auto* timer = new TTimer(form);
  int ticks = 0;
  timer->SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, timer);
    // The first tick fails visibly and the second silently. The third can only come if both were
    // survived, and it ends Run, which would otherwise keep looping.
    if (++ticks == 1) throw Exception("tick failed");
    if (ticks == 2) throw EAbort("");
    if (ticks == 3) Application->Terminate();
  });
  Application->Run();
  EXPECT_EQ(ticks, 3);
  // One box for three ticks: EAbort thrown in a tick is swallowed just as it is in
  // HandleException.
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "tick failed.");
  EXPECT_TRUE(form->Showing());
}

}  // namespace

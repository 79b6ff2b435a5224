// Posting, the loop's order, timers and the keyboard.
#include <brix/base/SysUtils.h>

#include "WindowFixture.h"

using namespace testwin;

using MessageLoopTest = WindowTest;

// Checks what the message loop hands out and in which order: posted messages, quit, paints, timer
// ticks and keys. The tests post messages, arm timers or type keys, then either take messages one
// by one with GetMessageA or let Pump dispatch them and read the log. Timers follow the display's
// clock, which the tests move with AdvanceClock, so exact tick times can be checked without
// waiting.
TEST_F(MessageLoopTest, PostedMessagesComeBeforePaintAndQuitEndsTheLoop) {
  HWND w = TopLevel(kPlain);
  ShowWindow(w, SW_SHOW);
  PostMessageA(w, WM_USER + 1, 7, 8);
  PostQuitMessage(3);
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 1);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  // WM_QUIT is handed out once and does not stick: the next call goes on to the paint that has
  // been due since ShowWindow.
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_PAINT);
  EXPECT_EQ(m.hwnd, w);
}

TEST_F(MessageLoopTest, SendMessageCallsTheProcedureAtOnce) {
  HWND w = TopLevel(kPlain);
  CurrentHook() = [](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_USER) return LRESULT(wp + lp);
    return std::nullopt;
  };
  EXPECT_EQ(SendMessageA(w, WM_USER, 40, 2), 42);
  EXPECT_EQ(SendMessageA(nullptr, WM_USER, 40, 2), 0);
}

TEST_F(MessageLoopTest, WaitingWithNothingToWaitForFailsInsteadOfHanging) {
  MSG m;
  // No window, timer or input exists here, so nothing could ever end the wait.
  EXPECT_THROW(GetMessageA(&m, nullptr, 0, 0), EInvalidOperation);
}

TEST_F(MessageLoopTest, TimerTicksAreCoalescedAndFollowTheClock) {
  HWND w = TopLevel(kPlain);
  ASSERT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
  Pump();
  EXPECT_TRUE(MessagesTo(w, {WM_TIMER}).empty());
  display->AdvanceClock(350);  // three intervals late: still one tick
  Pump();
  EXPECT_EQ(MessagesTo(w, {WM_TIMER}).size(), 1u);
  // The next interval counts from the late tick at 350, not from the missed schedule: nothing
  // comes at 449, although 400 has passed, and the second tick comes at 450.
  display->AdvanceClock(99);
  Pump();
  EXPECT_EQ(MessagesTo(w, {WM_TIMER}).size(), 1u);
  display->AdvanceClock(1);
  Pump();
  EXPECT_EQ(MessagesTo(w, {WM_TIMER}).size(), 2u);
  EXPECT_EQ(Log().back().wParam, 5u);

  // GetMessage sleeps until the next tick; here that costs no real time.
  MSG m;
  ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_TRUE(KillTimer(w, 5));
  EXPECT_FALSE(KillTimer(w, 5));
}

TEST_F(MessageLoopTest, TimerProcedureRunsFromDispatch) {
  // Static because a lambda used as a plain timer procedure cannot capture; reset below because
  // its value outlives a run of the test.
  static int calls = 0;
  calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER) ++calls;
  });
  ASSERT_NE(id, 0u);
  display->AdvanceClock(50);
  Pump();
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

TEST_F(MessageLoopTest, RunningOutOfTimersReturnsZero) {
  HWND w = TopLevel(kPlain);
  win::SetTimerLimit(2);
  EXPECT_NE(SetTimer(w, 1, 1000, nullptr), 0u);
  EXPECT_NE(SetTimer(w, 2, 1000, nullptr), 0u);
  EXPECT_EQ(SetTimer(w, 3, 1000, nullptr), 0u);
  EXPECT_NE(SetTimer(w, 2, 500, nullptr), 0u);  // replacing one needs no new timer
  KillTimer(w, 1);
  // The same call was refused above; killing timer 1 has freed a place under the limit of 2.
  EXPECT_NE(SetTimer(w, 3, 1000, nullptr), 0u);
  DestroyWindow(w);  // a window's timers go with it
  EXPECT_NE(SetTimer(nullptr, 0, 1000, nullptr), 0u);
}

TEST_F(MessageLoopTest, KeysGoToTheFocusAndTranslateIntoCharacters) {
  HWND top = TopLevel(kPlain);
  ShowWindow(top, SW_SHOW);
  HWND edit = Child(top, {0, 0, 50, 20});
  // SetFocus returns the previous focus window; null means that showing `top` did not give it the
  // focus.
  EXPECT_EQ(SetFocus(edit), nullptr);
  EXPECT_EQ(GetFocus(), edit);
  display->TypeKey(VK_RETURN, U'\r');
  display->TypeKey(VK_ESCAPE, 0x1B);
  Pump();
  // Both keys are queued before the pump, yet each WM_CHAR has to arrive between the down and up
  // of its own key.
  EXPECT_EQ(MessagesTo(edit, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  EXPECT_TRUE(MessagesTo(top, {WM_KEYDOWN}).empty());
}

/*
 * Runs the application's hint window on a simulated display whose clock the tests move by hand, so
 * pauses are checked to the millisecond. A test puts the pointer on a control, lets time pass with
 * Wait, then reads the display's record of the hint's surface or what the application reports as
 * its hint. ShowHint and OnHint belong to the shared Application, so the fixture resets them after
 * each test. The last two tests need no form and check text splitting and placement from tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/HintWindow.h>
#include <brix/vcl/VclColors.h>
#include <brix/windows/Window.h>

#include "VclFixture.h"

namespace {

// A form at (100, 100) with three controls: A ("Short A|Long A") and B ("B")
// show hints, C has none and lies where A's hint appears.
class HintTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form = NewForm(400, 300);
    Form->SetBounds(100, 100, 400, 300);
    A = AddControl(10, 10, "Short A|Long A");
    B = AddControl(150, 10, "B");
    C = AddControl(10, 60, "");
    // Switched on at the form alone: the controls inherit it, since nothing here sets their own
    // ShowHint.
    Form->SetShowHint(true);
    Form->Show();
    Pump();
  }

  // A test's locals are already gone when this runs, and OnHint handlers capture them by
  // reference, so the handler is cleared before the form is deleted.
  void TearDown() override {
    Application->SetShowHint(true);
    Application->SetOnHint(nullptr);
    delete Form;
    VclTest::TearDown();
  }

  // The form owns the control as well as being its parent, so deleting the form frees it. A
  // control that a test deletes itself leaves the form's list first and is not freed twice.
  TCustomControl* AddControl(int X, int Y, const AnsiString& Hint) {
    auto* c = new TCustomControl(Form);
    c->SetBounds(X, Y, 100, 40);
    c->SetHint(Hint);
    c->SetParent(Form);
    return c;
  }


  // Puts the pointer on (X, Y) of Control's client area; returns the screen point.
  POINT MoveOnto(TControl* Control, int X = 5, int Y = 5) {
    const POINT p = Control->ClientToScreen({X, Y});
    Display->MovePointer(p.x, p.y);
    Pump();
    return p;
  }

  // No real time passes: the clock jumps by Ms, and processing messages then lets whatever came
  // due take effect before the caller looks.
  void Wait(std::uint64_t Ms) {
    Display->AdvanceClock(Ms);
    Application->ProcessMessages();
    FreeDeviceContexts();
  }

  // The hint's surface while it is on screen, else null.
  const win::HeadlessDisplay::SurfaceState* ShownHint() {
    // As in the VCL, asking for Handle creates a missing window, so HandleAllocated is tested
    // first and merely looking creates nothing. The result points at the display's own record, not
    // at a copy.
    THintWindow* w = Application->HintWindow();
    if (!w->HandleAllocated()) return nullptr;
    const auto* s = Display->Find(w->Handle()->surface);
    return s && s->state != win::ShowState::Hidden ? s : nullptr;
  }

  // The dash stands for no hint on screen, which keeps that apart from a hint with an empty
  // caption.
  AnsiString ShownText() { return ShownHint() ? Application->HintWindow()->Caption() : "-"; }

  TForm* Form = nullptr;
  TCustomControl* A = nullptr;
  TCustomControl* B = nullptr;
  TCustomControl* C = nullptr;
};

// Each limit is tested from both sides: nothing at 499 ms and a hint at 500, still there 2499 ms
// later and gone at 2500. The move inside A must not restart the hide pause.
TEST_F(HintTest, ShortPartShowsAfterThePauseBelowThePointerAndHidesAfterTheHidePause) {
  const POINT p = MoveOnto(A);
  Wait(499);
  EXPECT_EQ(ShownHint(), nullptr);
  Wait(1);
  const auto* hint = ShownHint();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(Application->HintWindow()->Caption(), "Short A");
  EXPECT_EQ(hint->kind, win::SurfaceKind::Tooltip);
  EXPECT_EQ(hint->owner, Form->Handle()->surface);
  EXPECT_EQ(hint->clientRect.left, p.x);
  EXPECT_EQ(hint->clientRect.top, p.y + GetSystemMetrics(SM_CYCURSOR));

  MoveOnto(A, 20, 20);  // moving within the control keeps it
  Wait(2499);
  EXPECT_NE(ShownHint(), nullptr);
  Wait(1);
  EXPECT_EQ(ShownHint(), nullptr);
  Wait(5000);  // and it does not come back while the pointer stays
  EXPECT_EQ(ShownHint(), nullptr);
}

TEST_F(HintTest, DrawsTheTextInAFrameOnTheHintColour) {
  MoveOnto(A);
  Wait(500);
  const auto* hint = ShownHint();
  ASSERT_NE(hint, nullptr);
  const gfx::Surface& px = hint->presented;
  const std::uint32_t frame = gfx::FromColorRef(ColorToRGB(clWindowFrame));
  const std::uint32_t back = gfx::FromColorRef(ColorToRGB(clInfoBk));
  EXPECT_EQ(px.Pixel(0, 0), frame);
  EXPECT_EQ(px.Pixel(px.Width() - 1, px.Height() - 1), frame);
  EXPECT_EQ(px.Pixel(1, 1), back);
  // Each comparison adds 0 or 1, and the loops leave out the one-pixel frame. The loose floor of
  // 20 proves that text was drawn without tying the test to exact glyph shapes.
  int ink = 0;
  for (int y = 1; y < px.Height() - 1; ++y)
    for (int x = 1; x < px.Width() - 1; ++x) ink += px.Pixel(x, y) != back;
  EXPECT_GT(ink, 20);
}

// The colour is set before the hint first shows and must survive until it is painted; pixel (1, 1)
// is the first one inside the frame.
TEST_F(HintTest, ColourAndFontAreTheProgramsToChange) {
  Application->HintWindow()->SetColor(clRed);
  MoveOnto(A);
  Wait(500);
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->presented.Pixel(1, 1), gfx::FromColorRef(ColorToRGB(clRed)));
}

// A limit of 1000 keeps wrapping out of play. The height need only exceed one and a half times the
// single line's, not double it, because margins may count once: if one line gave 16, two would
// have to give more than 24.
TEST_F(HintTest, LineBreaksAreHonoured) {
  THintWindow* w = Application->HintWindow();
  const RECT one = w->CalcHintRect(1000, "Line", nullptr);
  const RECT two = w->CalcHintRect(1000, "Line\nLine", nullptr);
  EXPECT_EQ(two.Width(), one.Width());
  EXPECT_GT(two.Height(), one.Height() + one.Height() / 2);
}

// While a hint is up, the next control's hint needs 50 ms instead of 500, and the old text stays
// until then.
TEST_F(HintTest, AnotherControlsHintFollowsAfterTheShortPause) {
  MoveOnto(A);
  Wait(500);
  MoveOnto(B);
  Wait(49);
  EXPECT_EQ(ShownText(), "Short A");
  Wait(1);
  EXPECT_EQ(ShownText(), "B");
  MoveOnto(C);  // no hint there: gone at once
  EXPECT_EQ(ShownHint(), nullptr);
  MoveOnto(B);  // nothing showed last: the full pause again
  Wait(499);
  EXPECT_EQ(ShownHint(), nullptr);
  Wait(1);
  EXPECT_EQ(ShownText(), "B");
}

TEST_F(HintTest, ShowsOnlyWhereShowHintApplies) {
  struct Case {
    const char* name;
    bool app, form, parentShowHint, own;
    bool shows;
  };
  const Case cases[] = {
      {"inherited from the form", true, true, true, false, true},
      {"form says no", true, false, true, true, false},
      {"own setting over the form's", true, false, false, true, true},
      {"own setting off", true, true, false, false, false},
      {"application says no", false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaving for C makes the move onto A a fresh entry in each row, so the pause starts anew.
    MoveOnto(C);
    Application->SetShowHint(c.app);
    Form->SetShowHint(c.form);
    A->SetShowHint(c.own);
    // Must follow SetShowHint: as in the VCL, changing ShowHint clears ParentShowHint, which would
    // spoil the row that inherits from the form.
    A->SetParentShowHint(c.parentShowHint);
    MoveOnto(A);
    Wait(500);
    EXPECT_EQ(ShownHint() != nullptr, c.shows);
  }
}

TEST_F(HintTest, GoesOnAPressAKeyOrWhenTheControlGoes) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"press", [&] { Display->PressButton(win::PointerButton::Left); }},
      {"key", [&] { Display->PressKey('X', 'x'); }},
      {"hidden", [&] { A->Hide(); }},
      {"disabled", [&] { A->SetEnabled(false); }},
      {"form hidden", [&] { Form->Hide(); }},
  };
  for (const auto& [name, action] : cases) {
    SCOPED_TRACE(name);
    // Undoes the previous row's action; a hidden or disabled control, or a hidden form, would keep
    // the next hint from showing.
    A->Show();
    A->SetEnabled(true);
    Form->Show();
    MoveOnto(C);
    MoveOnto(A);
    Wait(500);
    ASSERT_NE(ShownHint(), nullptr);
    action();
    Pump();
    EXPECT_EQ(ShownHint(), nullptr);
    // Released in every row, pressed or not, so that no button or key stays down into the next
    // one.
    Display->ReleaseButton(win::PointerButton::Left);
    Display->ReleaseKey('X');
    Pump();
  }
}

TEST_F(HintTest, FreeingTheControlHidesItsHintAndStopsThePause) {
  MoveOnto(A);
  Wait(500);
  ASSERT_NE(ShownHint(), nullptr);
  // Nothing is pumped before the checks: the destructor itself must hide the hint and clear
  // HintControl, or the application would keep a pointer to a freed control.
  delete A;
  EXPECT_EQ(ShownHint(), nullptr);
  EXPECT_EQ(Application->HintControl(), nullptr);

  MoveOnto(B);
  delete B;  // before its pause ends
  Wait(1000);
  EXPECT_EQ(ShownHint(), nullptr);
}

// There is no Wait, so OnHint must fire without the pause. Four moves give three entries, as the
// second stays within A; C reports an empty text, and B, having no bar, gives its whole hint.
TEST_F(HintTest, OnHintFiresForEachNewControlWithTheLongPart) {
  std::vector<AnsiString> seen;
  Application->SetOnHint([&](TObject* Sender) {
    EXPECT_EQ(Sender, Application);
    seen.push_back(Application->Hint());
  });
  MoveOnto(A);
  MoveOnto(A, 30, 30);
  MoveOnto(C);
  MoveOnto(B);
  EXPECT_EQ(seen, (std::vector<AnsiString>{"Long A", "", "B"}));
}

TEST_F(HintTest, TheHintTakesNeitherFocusNorClicks) {
  // A tall enough for its hint to lie over it: the pointer can reach the
  // hint without leaving the control.
  C->SetTop(200);
  A->SetHeight(120);
  int downs = 0;
  A->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
  MoveOnto(A);
  Wait(500);
  const auto* hint = ShownHint();
  ASSERT_NE(hint, nullptr);
  HWND window = Application->HintWindow()->Handle();
  // SetFocus also returns null when no window had the focus before, so the next two checks confirm
  // that the hint did not take it.
  EXPECT_EQ(SetFocus(window), nullptr);
  EXPECT_NE(GetFocus(), window);
  EXPECT_NE(GetActiveWindow(), window);
  const POINT inside{hint->clientRect.left + 2, hint->clientRect.top + 2};
  EXPECT_EQ(WindowFromPoint(inside), A->Handle());
  Display->MovePointer(inside.x, inside.y);
  Pump();
  ASSERT_NE(ShownHint(), nullptr);
  Display->PressButton(win::PointerButton::Left);
  Display->ReleaseButton(win::PointerButton::Left);
  Pump();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ShownHint(), nullptr);
}

// OnHint does not depend on the tooltip window, so it still fires once, while no window handle is
// left allocated.
TEST_F(HintTest, ADisplayWithoutTooltipsShowsNoHintButStillReportsIt) {
  Display->SetTooltipsSupported(false);
  int hints = 0;
  Application->SetOnHint([&](TObject*) { ++hints; });
  MoveOnto(A);
  Wait(500);
  EXPECT_EQ(hints, 1);
  EXPECT_FALSE(Application->HintWindow()->HandleAllocated());
  EXPECT_EQ(CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, "THintWindow", "", WS_POPUP, 0, 0,
                            10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

// Without a bar the whole text serves as both parts. An empty side stays empty rather than
// borrowing the other, and later bars belong to the long part.
TEST(HintText, SplitsAtTheFirstBar) {
  struct Case {
    const char* hint;
    const char* shortPart;
    const char* longPart;
  } cases[] = {
      {"", "", ""},          {"Both", "Both", "Both"}, {"Short|Long", "Short", "Long"},
      {"|Long", "", "Long"}, {"Short|", "Short", ""},  {"a|b|c", "a", "b|c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetShortHint(c.hint), c.shortPart) << c.hint;
    EXPECT_EQ(GetLongHint(c.hint), c.longPart) << c.hint;
  }
}

// With a cursor height of 32, a pointer at y 200 puts the top at 232. At y 590 the bottom would be
// 642, past 600, so the hint goes above: 590 - 20 = 570. Sideways it is shifted: 750 + 100 passes
// 800, so left becomes 700.
TEST(HintPlace, BelowThePointerAndWhollyOnTheScreen) {
  const SIZE screen{800, 600}, size{100, 20};
  struct Case {
    const char* name;
    POINT cursor;
    RECT expected;
  } cases[] = {
      {"room everywhere", {300, 200}, {300, 232, 400, 252}},
      {"at the right edge", {750, 200}, {700, 232, 800, 252}},
      {"at the bottom: above the pointer", {300, 590}, {300, 570, 400, 590}},
      {"in the bottom-right corner", {799, 599}, {700, 579, 800, 599}},
      {"left of the screen", {-50, 10}, {0, 42, 100, 62}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceHint(c.cursor, size, 32, screen), c.expected) << c.name;
}

}  // namespace

// Popup menus the library draws itself, on the in-memory display: opening
// on a right click and from the keyboard, the keys and the pointer inside
// the menu, closing, and what runs when.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/CustomControl.h>
#include <brix/vcl/MenuWindow.h>
#include <brix/vcl/Menus.h>
#include <brix/vcl/Timer.h>
#include <brix/vcl/VclColors.h>
#include <brix/windows/Window.h>

#include "VclFixture.h"

namespace {

using win::PointerButton;
using win::SurfaceKind;

// Drives a drawn popup menu with right clicks, keys and pointer moves, and checks what shows, what
// runs and in what order. The helpers only queue input; Pump then dispatches it, and an open menu
// takes the rest in its own loop. Checks on an open menu therefore run from a timer callback,
// which WhenOpen parks in this global because a timer procedure gets no context pointer. Handlers
// append to Log, which the tests compare whole, so an extra, lost or misplaced call fails them.
std::function<void()> gWhenOpen;

void RunWhenOpen(HWND, UINT, UINT_PTR Id, DWORD) {
  // Timers set with SetTimer repeat, so this one stops before its callback runs; a second tick
  // would find the slot already emptied.
  KillTimer(nullptr, Id);
  // Moving the callback out first frees the slot, so the callback can call WhenOpen itself without
  // replacing the function it is running in.
  auto then = std::move(gWhenOpen);
  then();
}

// A form at (100, 100) with a control whose menu is
//   &Open | - | &Disabled (disabled) | &More > (&First, &Second) | E&xit (Ctrl+Q)
class PopupMenuTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form = NewForm(400, 300);
    Form->SetBounds(100, 100, 400, 300);
    Target = new TCustomControl(Form);
    Target->SetBounds(10, 10, 200, 100);
    Target->SetParent(Form);
    Menu = new TPopupMenu(Form);
    Menu->SetOnPopup([this](TObject*) { Log.push_back("popup"); });
    Add(Menu->Items(), "&Open");
    Add(Menu->Items(), "-");
    Add(Menu->Items(), "&Disabled")->SetEnabled(false);
    TMenuItem* more = Add(Menu->Items(), "&More");
    Add(more, "&First");
    Add(more, "&Second");
    Add(Menu->Items(), "E&xit")->SetShortCut(TShortCut(scCtrl | 'Q'));
    Target->SetPopupMenu(Menu);
    Form->Show();
    Pump();
  }

  void TearDown() override {
    // A callback that never ran may hold references to the finished test's locals, so it is
    // dropped here.
    gWhenOpen = nullptr;
    delete Form;
    VclTest::TearDown();
  }

  TMenuItem* Add(TMenuItem* Parent, const AnsiString& Caption) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(Caption);
    item->SetOnClick([this](TObject* Sender) {
      // Chosen items run once every level of the menu has gone.
      const bool menuGone = Display->ShownSurfaces(SurfaceKind::PopupMenu).empty();
      // The suffix makes an item that runs too early fail the comparison of Log in whichever test
      // chose it.
      Log.push_back(static_cast<TMenuItem*>(Sender)->Caption() + (menuGone ? "" : " (menu open)"));
    });
    Parent->Add(item);
    return item;
  }


  // Queues a right click on (X, Y) of the target.
  POINT RightClick(int X = 50, int Y = 30) {
    const POINT p = Target->ClientToScreen({X, Y});
    Display->Click(p.x, p.y, PointerButton::Right);
    return p;
  }

  // Queues keys; a letter types itself.
  void Keys(const std::string& Letters, std::initializer_list<UINT> Vks = {}) {
    // Vks are queued before Letters, although they come second in the parameter list.
    for (UINT vk : Vks) Display->TypeKey(vk);
    // The key code is the upper-case letter and the text is the letter as given: 'o' goes in as
    // key 'O' with the character 'o'.
    for (char c : Letters) Display->TypeKey(UINT(std::toupper(c)), char32_t(c));
  }

  // Runs Then inside the menu's loop, once it has handled the input queued
  // so far (a timer, which goes on while the menu is open).
  void WhenOpen(std::function<void()> Then) {
    // There is one slot, so only one callback may be pending. A later step is queued by calling
    // WhenOpen from inside the running callback.
    gWhenOpen = std::move(Then);
    // With no window the id passed in is ignored; the system picks one and hands it to
    // RunWhenOpen, which needs it to stop the timer.
    SetTimer(nullptr, 0, 1, &RunWhenOpen);
  }

  // The levels of the menu that show, outermost first.
  std::vector<const win::HeadlessDisplay::SurfaceState*> Levels() {
    std::vector<const win::HeadlessDisplay::SurfaceState*> levels;
    for (win::SurfaceId id : Display->ShownSurfaces(SurfaceKind::PopupMenu))
      levels.push_back(Display->Find(id));
    return levels;
  }

  // The screen centre of a row of the menu's level showing Parent's items.
  POINT RowCentre(TMenuItem* Parent, int Row, const RECT& Level) {
    // A separate window object over the same items supplies the row rectangles, which are then
    // shifted by the corner of the level really shown. A row from 3 to 23 in a level whose top is
    // 140 has its centre at 140 + 13 = 153.
    TMenuWindow probe(Parent, nullptr);
    const RECT r = probe.RowOnScreen(Row);
    return {Level.left + (r.left + r.right) / 2, Level.top + (r.top + r.bottom) / 2};
  }

  TForm* Form = nullptr;
  TCustomControl* Target = nullptr;
  TPopupMenu* Menu = nullptr;
  std::vector<AnsiString> Log;
};

struct KeyCase {
  const char* name;
  std::vector<UINT> keys;  // letters as their character codes
  std::vector<AnsiString> log;
};

// The fixture already derives from a test class, so the parameter comes in through
// WithParamInterface rather than TestWithParam, which would add a second test base.
class PopupMenuKeys : public PopupMenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PopupMenuKeys, ChooseTheItemTheKeysLeadTo) {
  RightClick();
  for (UINT k : GetParam().keys) {
    // Codes in the letter ranges are typed as text, others as bare keys. Numpad digits and
    // function keys share codes with lower-case letters (VK_F1 equals 'p'), so a case cannot list
    // them as keys.
    const bool letter = (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z');
    Display->TypeKey(letter ? UINT(std::toupper(int(k))) : k, letter ? char32_t(k) : 0);
  }
  Pump();
  EXPECT_EQ(Log, GetParam().log);
  EXPECT_TRUE(Levels().empty()) << "the menu is still open";
}

// Rows 0, 3 and 4 can be selected; 1 is the line and 2 is disabled. Three Downs thus go 0, 3, 4 to
// E&xit, and a fourth wraps to 0. Two Downs stop on &More, where Return opens the submenu with
// &First selected, so a second Return chooses it. After Left the selection is still on &More, and
// one Down reaches E&xit. Cases that choose nothing end with Escape to close the menu. The names
// become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PopupMenuKeys,
    ::testing::Values(
        KeyCase{"DownFromNoneTakesTheFirst", {VK_DOWN, VK_RETURN}, {"popup", "&Open"}},
        KeyCase{"DownSkipsLinesAndDisabledItems", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
                {"popup", "E&xit"}},
        KeyCase{"DownWrapsRound", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE},
                {"popup", "&Open"}},
        KeyCase{"UpFromNoneTakesTheLast", {VK_UP, VK_RETURN}, {"popup", "E&xit"}},
        KeyCase{"EnterOpensTheSubmenuAtItsFirstItem", {VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN},
                {"popup", "&First"}},
        KeyCase{"RightOpensTheSubmenu", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN},
                {"popup", "&Second"}},
        KeyCase{"LeftClosesTheSubmenuOnly",
                {VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN},
                {"popup", "E&xit"}},
        KeyCase{"EscapeClosesOneLevelAtATime", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
                {"popup"}},
        KeyCase{"MnemonicChooses", {'x'}, {"popup", "E&xit"}},
        KeyCase{"MnemonicIgnoresCase", {'O'}, {"popup", "&Open"}},
        KeyCase{"MnemonicOpensASubmenu", {'m', 's'}, {"popup", "&Second"}},
        KeyCase{"MnemonicOfADisabledItemDoesNothing", {'d', VK_ESCAPE}, {"popup"}},
        KeyCase{"EnterWithNothingSelectedDoesNothing", {VK_RETURN, VK_ESCAPE}, {"popup"}}),
    [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(PopupMenuTest, RightClickOpensAPopupMenuWindowAtThePointerForTheControl) {
  const POINT p = RightClick();
  bool mouseUpSeen = false;
  // Setting the handler after RightClick is early enough, because the click stays queued until
  // Pump.
  Target->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { mouseUpSeen = true; });
  std::vector<const win::HeadlessDisplay::SurfaceState*> open;
  RECT at{};
  WhenOpen([&] {
    open = Levels();
    // The rectangle is copied while the menu is up; after Pump only the number of entries in open
    // is used, not the surfaces they point to.
    if (!open.empty()) at = open[0]->clientRect;
    EXPECT_FALSE(mouseUpSeen) << "OnMouseUp comes after the menu";
    EXPECT_EQ(Menu->PopupComponent(), Target);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->owner, Form->Handle()->surface);
    Display->TypeKey(VK_ESCAPE);
  });
  Pump();
  // An ASSERT in the callback leaves only the lambda, so the count is checked again here. This
  // also fails if the callback never ran.
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(at.left, p.x);
  EXPECT_EQ(at.top, p.y);
  EXPECT_TRUE(mouseUpSeen);
  EXPECT_EQ(Log, std::vector<AnsiString>{"popup"});
}

TEST_F(PopupMenuTest, DrawsRowsInMenuColoursWithTheSelectionHighlighted) {
  RightClick();
  Keys("", {VK_DOWN});
  WhenOpen([&] {
    const auto levels = Levels();
    ASSERT_EQ(levels.size(), 1u);
    const gfx::Surface& px = levels[0]->presented;
    const RECT& at = levels[0]->clientRect;
    // Row centres are screen points while the presented pixels count from the level's corner,
    // hence the subtraction.
    auto pixel = [&](POINT screen) { return px.Pixel(screen.x - at.left, screen.y - at.top); };
    auto rgb = [](TColor c) { return gfx::FromColorRef(ColorToRGB(c)); };
    EXPECT_EQ(px.Pixel(0, 0), rgb(clBtnShadow));
    EXPECT_EQ(px.Pixel(2, 2), rgb(clMenu));
    const POINT open = RowCentre(Menu->Items(), 0, at);
    // Four pixels in is just inside the row, which starts at 3 after the frame and padding, and
    // still left of the caption.
    EXPECT_EQ(pixel({at.left + 4, open.y}), rgb(clHighlight));
    EXPECT_EQ(pixel({at.left + 4, RowCentre(Menu->Items(), 4, at).y}), rgb(clMenu));
    // Text is ink on the row's own background: grey for the disabled row,
    // the highlight's text colour on the highlighted one.
    struct Row {
      int row;
      TColor ink, background;
    } rows[] = {{0, clHighlightText, clHighlight}, {2, clGrayText, clMenu}};
    for (const Row& r : rows) {
      const POINT c = RowCentre(Menu->Items(), r.row, at);
      int ink = 0, text = 0, background = 0;
      // Captions start at 3 + 20 = 23, after the gutter. The sampled block is 37 by 11, or 407
      // pixels.
      for (int x = at.left + 23; x < at.left + 60; ++x)
        for (int y = c.y - 5; y <= c.y + 5; ++y) {
          const std::uint32_t p = pixel({x, y});
          ink += p == rgb(r.ink);
          // Anything that is not background counts as text, including blended glyph edges, while
          // ink counts exact matches only.
          text += p != rgb(r.background);
          background += p == rgb(r.background);
        }
      EXPECT_GT(ink, 0) << "row " << r.row;
      EXPECT_GT(text, 15) << "row " << r.row;
      // The two counts add up to 407, so the background must hold at least 204 pixels.
      EXPECT_GT(background, text) << "row " << r.row << ": the text is a block";
    }
    Display->TypeKey(VK_ESCAPE);
  });
  Pump();
}

TEST_F(PopupMenuTest, PressAndReleaseOnAnItemChoosesItHoveringOpensSubmenus) {
  RightClick();
  WhenOpen([&] {
    const RECT at = Levels().at(0)->clientRect;
    const POINT more = RowCentre(Menu->Items(), 3, at);
    Display->MovePointer(more.x, more.y);
    // The inner callback runs after the outer one has returned, so at is captured by value; the
    // pointer move is handled in between.
    WhenOpen([&, at] {
      const auto levels = Levels();
      ASSERT_EQ(levels.size(), 2u) << "hovering an item with a submenu opens it";
      // The submenu may overlap its parent level by up to four pixels.
      EXPECT_GE(levels[1]->clientRect.left, at.right - 4);
      const POINT second = RowCentre(Menu->Items()->Items(3), 1, levels[1]->clientRect);
      Display->Click(second.x, second.y);
    });
  });
  Pump();
  EXPECT_EQ(Log, (std::vector<AnsiString>{"popup", "&Second"}));
  EXPECT_TRUE(Levels().empty());
}

TEST_F(PopupMenuTest, ClicksOutsideOnADisabledItemOrALineChooseNothing) {
  int targetPresses = 0;
  Target->SetOnMouseDown([&](TObject*, TMouseButton Button, TShiftState, int, int) {
    // Only left presses count, so the right click that opens the menu cannot disturb the total.
    targetPresses += Button == mbLeft;
  });
  RightClick();
  WhenOpen([&] {
    const RECT at = Levels().at(0)->clientRect;
    for (int row : {1, 2}) {
      const POINT p = RowCentre(Menu->Items(), row, at);
      Display->Click(p.x, p.y);
    }
    WhenOpen([&] {
      EXPECT_EQ(Levels().size(), 1u) << "a line or a disabled item keeps the menu open";
      // This point lies on the target but above and left of the menu, which opens at (50, 30), so
      // a click let through would be counted.
      const POINT outside = Target->ClientToScreen({5, 5});
      Display->Click(outside.x, outside.y);
    });
  });
  Pump();
  EXPECT_EQ(Log, std::vector<AnsiString>{"popup"});
  EXPECT_TRUE(Levels().empty());
  EXPECT_EQ(targetPresses, 0) << "the click that closes the menu goes no further";
}

TEST_F(PopupMenuTest, ClosesWhenTheSystemEndsItsGrabOrRefusesIt) {
  RightClick();
  WhenOpen([&] { Display->DismissPopup(Display->ShownSurfaces(SurfaceKind::PopupMenu).at(0)); });
  Pump();
  EXPECT_TRUE(Levels().empty());

  // With the grab refused the menu closes without any input, yet OnPopup has run, which gives the
  // second "popup" in Log.
  Display->SetPopupGrabGranted(false);
  RightClick();
  Pump();
  EXPECT_TRUE(Levels().empty());
  EXPECT_EQ(Log, (std::vector<AnsiString>{"popup", "popup"}));
}

TEST_F(PopupMenuTest, ShiftF10AndTheMenuKeyOpenItAtTheFocusedControl) {
  ::SetFocus(Target->Handle());
  std::vector<POINT> asked;
  // A request from the keyboard has no pointer position and reports (-1, -1). Handled is left
  // alone, so the menu still opens.
  Target->SetOnContextPopup([&](TObject*, POINT MousePos, bool&) { asked.push_back(MousePos); });
  for (int round = 0; round < 2; ++round) {
    if (round == 0) {
      Display->TypeKey(VK_APPS);
    } else {
      Display->PressKey(VK_SHIFT);
      Display->TypeKey(VK_F10);
      Display->ReleaseKey(VK_SHIFT);
    }
    WhenOpen([&] {
      ASSERT_EQ(Levels().size(), 1u);
      const POINT origin = Target->ClientToScreen({0, 0});
      EXPECT_EQ(Levels()[0]->clientRect.left, origin.x);
      EXPECT_EQ(Levels()[0]->clientRect.top, origin.y);
      Display->TypeKey(VK_ESCAPE);
    });
    Pump();
  }
  ASSERT_EQ(asked.size(), 2u);
  for (POINT p : asked) EXPECT_EQ(p, (POINT{-1, -1}));
}

TEST_F(PopupMenuTest, WhichMenuOpens) {
  auto* inner = new TCustomControl(Form);
  inner->SetBounds(20, 20, 50, 30);
  inner->SetParent(Target);
  // Log holds 0 entries at the first click and 1 at the third, so both open the menu. The third
  // adds "popup" and "&Open", making 3, and the fourth click is then marked as handled.
  Target->SetOnContextPopup([&](TObject*, POINT, bool& Handled) { Handled = Log.size() >= 3; });
  Pump();

  // The control clicked has none: its parent's opens, for the control clicked.
  RightClick(30, 25);
  WhenOpen([&] {
    EXPECT_EQ(Menu->PopupComponent(), inner);
    Display->TypeKey(VK_ESCAPE);
  });
  Pump();
  // Not when AutoPopup is off.
  Menu->SetAutoPopup(false);
  RightClick(150, 80);
  Pump();
  Menu->SetAutoPopup(true);
  RightClick(150, 80);
  Keys("o");
  Pump();
  // OnContextPopup that sets Handled keeps the menu shut.
  RightClick(150, 80);
  Pump();
  EXPECT_EQ(Log, (std::vector<AnsiString>{"popup", "popup", "&Open"}));
}

TEST_F(PopupMenuTest, AHandlerThatRaisesReachesTheApplicationOnceTheMenuHasGone) {
  // This replaces the logging handler, so "&Open" is absent from the Log expected at the end.
  Menu->Items()->Items(0)->SetOnClick([&](TObject*) {
    EXPECT_TRUE(Levels().empty());
    throw EInvalidOperation("no way");
  });
  RightClick();
  Keys("o");
  Pump();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "no way.");
  EXPECT_TRUE(Levels().empty());
  RightClick();  // and the next right click opens the menu again
  Keys("x");
  Pump();
  EXPECT_EQ(Log, (std::vector<AnsiString>{"popup", "popup", "E&xit"}));
}

TEST_F(PopupMenuTest, TimersGoOnAndANothingShowsWithoutPopupSurfaces) {
  int ticks = 0;
  auto* timer = new TTimer(Form);
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  RightClick();
  // The delay holds back Escape for 350 ms with the menu open, long enough for ticks at 100, 200
  // and 300 but not 400.
  Display->InjectDelay(350);
  Keys("", {VK_ESCAPE});
  Pump();
  EXPECT_EQ(ticks, 3);

  // Without popup surfaces OnPopup still runs, adding the second "popup", and no Escape is needed
  // because nothing opens.
  Display->SetPopupMenusSupported(false);
  RightClick();
  Pump();
  EXPECT_TRUE(Levels().empty());
  EXPECT_EQ(Log, (std::vector<AnsiString>{"popup", "popup"}));
}

}  // namespace

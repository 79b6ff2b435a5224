// The dispatcher: dropped erase, the grip's hover state, the press that
// starts the interactive resize, and which mouse events still fire.
#include <gtest/gtest.h>

#include <brix/vcl/CustomControl.h>
#include <brix/vcl/HintWindow.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/vcl/Timer.h>
#include <brix/windows/Window.h>

#include "StatusBarFixture.h"

using namespace brixtest;

namespace {

constexpr LPARAM kOverGrip = MAKELPARAM(420, 15);
constexpr LPARAM kOffGrip = MAKELPARAM(100, 15);
constexpr WPARAM kSizeBottomRight = 0xF008;

class StatusGripTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    DressAsDemo();
    form->SwallowSysCommands = true;
    ShowForm();
  }

  LRESULT Move(LPARAM At) { return bar->Perform(WM_MOUSEMOVE, 0, At); }
  LRESULT Press(LPARAM At) { return bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At); }
};

}  // namespace

TEST_F(StatusGripTest, HoverAssignsTheCursorOnlyOnChange) {
  bar->SetCursor(crHandPoint);  // the host's cursor
  EXPECT_EQ(Move(kOffGrip), 0);
  EXPECT_EQ(bar->Cursor(), crHandPoint);
  EXPECT_FALSE(bar->OverGrip());

  Move(kOverGrip);
  EXPECT_TRUE(bar->OverGrip());
  EXPECT_EQ(bar->Cursor(), crSizeNWSE);
  bar->SetCursor(crHelp);
  Move(MAKELPARAM(431, 21));  // still over: nothing assigned
  EXPECT_EQ(bar->Cursor(), crHelp);

  Move(MAKELPARAM(412, 21));  // first column of the image: off
  EXPECT_FALSE(bar->OverGrip());
  EXPECT_EQ(bar->Cursor(), crDefault);
  Move(MAKELPARAM(431, 3));
  EXPECT_TRUE(bar->OverGrip());
  Move(MAKELPARAM(431, 2));
  EXPECT_FALSE(bar->OverGrip());
  // Negative coordinates arrive as signed 16-bit values.
  Move(MAKELPARAM(-5, -5));
  EXPECT_FALSE(bar->OverGrip());
}

TEST_F(StatusGripTest, EmptyGripImageHasNoHitArea) {
  TBitmap empty;
  bar->SetGripBitmap(&empty);
  Move(MAKELPARAM(431, 21));
  EXPECT_FALSE(bar->OverGrip());
  EXPECT_EQ(bar->Cursor(), crDefault);
  Press(MAKELPARAM(431, 21));
  EXPECT_TRUE(form->SysCommands.empty());
}

TEST_F(StatusGripTest, PressDecisions) {
  struct Case {
    const char* what;
    bool sizeGripAtStart;
    bool overGrip;
    bool maximise;
    bool turnOffAfterMove;
    bool sizes;
  };
  const Case cases[] = {
      {"over the grip", true, true, false, false, true},
      {"off the grip", true, false, false, false, false},
      {"parent maximised", true, true, true, false, false},
      {"SizeGrip off from the start", false, true, false, false, false},
      {"SizeGrip turned off over the grip", true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->SysCommands.clear();
    form->SetWindowState(c.maximise ? wsMaximized : wsNormal);
    Pump();
    bar->SetSizeGrip(true);
    Move(kOffGrip);
    bar->SetSizeGrip(c.sizeGripAtStart);
    // The bar follows the form's width, maximised too.
    const LPARAM at = c.overGrip ? MAKELPARAM(bar->Width() - 5, 15) : kOffGrip;
    Move(at);
    EXPECT_EQ(bar->OverGrip(), c.overGrip && c.sizeGripAtStart);
    if (c.turnOffAfterMove) {
      ASSERT_TRUE(bar->OverGrip());
      bar->SetSizeGrip(false);
      // Deliberate: the sizing shape goes together with the grip.
      EXPECT_FALSE(bar->OverGrip());
      EXPECT_EQ(bar->Cursor(), crDefault);
    }
    SetCapture(bar->Handle());
    EXPECT_EQ(Press(at), 0);
    EXPECT_EQ(form->SysCommands,
              c.sizes ? std::vector<WPARAM>{kSizeBottomRight} : std::vector<WPARAM>{});
    // Sizing releases the capture; otherwise the press neither takes nor frees it.
    EXPECT_EQ(GetCapture(), c.sizes ? nullptr : bar->Handle());
    ReleaseCapture();
  }
  form->SetWindowState(wsNormal);
}

TEST_F(StatusGripTest, NoParentMeansNoSizing) {
  TBrixStatusBar orphan(nullptr);
  orphan.GripBitmap()->Assign(GripImage().get());
  orphan.SetBounds(0, 0, 100, 22);
  orphan.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(95, 15));
  ASSERT_TRUE(orphan.OverGrip());
  EXPECT_NO_THROW(orphan.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(95, 15)));
  EXPECT_FALSE(orphan.HandleAllocated());
}

TEST_F(StatusGripTest, AutomaticDragStartsADragNotAResize) {
  bar->SetDragMode(dmAutomatic);
  int drags = 0;
  bar->SetOnStartDrag([&](TObject*, TObject*&) { ++drags; });
  const POINT p = OnBar(425, 15);
  display->MovePointer(p.x, p.y);
  display->PressButton(win::PointerButton::Left);
  display->ReleaseButton(win::PointerButton::Left);
  Pump();
  EXPECT_TRUE(bar->OverGrip());
  EXPECT_EQ(drags, 1);
  EXPECT_TRUE(form->SysCommands.empty());
}

TEST_F(StatusGripTest, EraseIsDroppedAndColorNeverShows) {
  bar->SetColor(clRed);
  HDC dc = GetDC(bar->Handle());
  EXPECT_EQ(bar->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 0);
  EXPECT_EQ(SendMessageA(bar->Handle(), WM_ERASEBKGND, WPARAM(dc), 0), 0);
  ReleaseDC(bar->Handle(), dc);
  EXPECT_EQ(ToRgb(Snapshot().Pixel(200, 5)), MainRow(5));
  // A full invalidation with erase still shows only what Paint draws.
  InvalidateRect(bar->Handle(), nullptr, TRUE);
  Pump();
  EXPECT_EQ(ToRgb(Snapshot().Pixel(200, 5)), MainRow(5));
}

TEST_F(StatusGripTest, WhichMouseEventsStillFire) {
  int moves = 0, downs = 0, doubleDowns = 0, ups = 0, clicks = 0, dblClicks = 0;
  bar->SetOnMouseMove([&](TObject*, TShiftState, int, int) { ++moves; });
  bar->SetOnMouseDown([&](TObject*, TMouseButton b, TShiftState s, int, int) {
    ++downs;
    if (b == mbLeft && s.Contains(ssDouble)) ++doubleDowns;
  });
  bar->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; });
  bar->SetOnClick([&](TObject*) { ++clicks; });
  bar->SetOnDblClick([&](TObject*) { ++dblClicks; });

  const POINT p = OnBar(100, 10);
  display->MovePointer(p.x, p.y);
  display->Click(p.x, p.y);
  Pump();
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(downs, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(GetCapture(), nullptr);

  display->Click(p.x, p.y);  // the second press of a double click
  Pump();
  EXPECT_EQ(dblClicks, 1);
  EXPECT_EQ(doubleDowns, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(GetCapture(), nullptr);  // released with the button
  EXPECT_TRUE(form->SysCommands.empty());

  display->AdvanceClock(2000);  // no longer a double click
  display->Click(p.x, p.y, win::PointerButton::Right);
  Pump();
  EXPECT_EQ(downs, 2);  // the right button keeps its standard handling
  EXPECT_EQ(ups, 3);
}

TEST_F(StatusGripTest, PointerOverAChildNeverReachesTheGrip) {
  auto* child = new TCustomControl(form);
  child->SetParent(bar);
  child->SetBounds(400, 0, 32, 22);
  Pump();
  const POINT p = OnBar(425, 15);
  display->MovePointer(p.x, p.y);
  Pump();
  EXPECT_FALSE(bar->OverGrip());
}

TEST_F(StatusBarTest, DragOnTheGripResizesTheParent) {
  DressAsDemo();
  ShowForm();
  const int width = form->Width(), height = form->Height();
  bar->Paints = 0;
  const POINT p = OnBar(425, 15);
  display->MovePointer(p.x, p.y);
  display->PressButton(win::PointerButton::Left);
  display->MovePointer(p.x + 30, p.y + 10);
  display->MovePointer(p.x + 60, p.y + 40);
  display->ReleaseButton(win::PointerButton::Left);
  Pump();

  EXPECT_EQ(form->SysCommands, std::vector<WPARAM>{kSizeBottomRight});
  EXPECT_EQ(form->Width(), width + 60);
  EXPECT_EQ(form->Height(), height + 40);
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  EXPECT_EQ(bar->Top(), form->ClientHeight() - 22);
  EXPECT_GT(bar->Paints, 0);
  EXPECT_TRUE(bar->OverGrip());
  // Repainted at the new width: the grip sits in the new corner.
  const gfx::Surface shot = Snapshot();
  ASSERT_EQ(shot.Width(), bar->Width());
  EXPECT_EQ(ToRgb(shot.Pixel(bar->Width() - 4, 10)), (Rgb{64, 93, 131}));
}

namespace {

// A container control that records the system commands it receives.
class TRecordingPanel : public TCustomControl {
 public:
  explicit TRecordingPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
  }
  std::vector<WPARAM> SysCommands;

  void Dispatch(void* Message) override {
    auto& message = *static_cast<TMessage*>(Message);
    if (message.Msg == WM_SYSCOMMAND) SysCommands.push_back(message.WParam);
    TCustomControl::Dispatch(Message);
  }
};

// The bar at the bottom of a 300 x 110 panel at (10, 10) of the form: the
// grip sizes the panel, within the form's client area.
class StatusGripOnPanelTest : public StatusBarTest {
 protected:
  void SetUp() override {
    StatusBarTest::SetUp();
    panel = new TRecordingPanel(form);
    panel->SetBounds(10, 10, 300, 110);
    panel->SetParent(form);
    bar->SetParent(panel);
    DressAsDemo();
    ShowForm();
    formBounds = Bounds(form);
  }

  static RECT Bounds(const TControl* c) {
    return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
  }

  // Presses the grip, moves the pointer by each step (with a pause after
  // each), types EndKey if there is one and releases the button.
  void Drag(std::initializer_list<POINT> Steps, UINT EndKey = 0) {
    const POINT p = OnBar(bar->Width() - 5, 15);
    display->MovePointer(p.x, p.y);
    display->PressButton(win::PointerButton::Left);
    for (POINT d : Steps) {
      display->MovePointer(p.x + d.x, p.y + d.y);
      display->InjectDelay(150);
    }
    if (EndKey) display->TypeKey(EndKey);
    display->ReleaseButton(win::PointerButton::Left);
    Pump();
  }

  // The bar still spans the panel's bottom.
  void ExpectBarAtTheBottomOfThePanel() {
    EXPECT_EQ(Bounds(bar),
              (RECT{0, panel->ClientHeight() - 22, panel->ClientWidth(), panel->ClientHeight()}));
  }

  TRecordingPanel* panel = nullptr;
  RECT formBounds;
};

}  // namespace

TEST_F(StatusGripOnPanelTest, DragResizesThePanelNotTheForm) {
  int ticksInDrag = 0;
  TTimer timer(form);
  timer.SetInterval(100);
  timer.SetOnTimer([&](TObject*) { ticksInDrag += display->GrabbedSurface() != 0; });
  bar->Paints = 0;
  Drag({{30, 10}, {60, 40}});

  EXPECT_EQ(panel->SysCommands, std::vector<WPARAM>{kSizeBottomRight});
  EXPECT_TRUE(form->SysCommands.empty());
  EXPECT_EQ(Bounds(panel), (RECT{10, 10, 370, 160}));
  EXPECT_EQ(Bounds(form), formBounds);
  ExpectBarAtTheBottomOfThePanel();
  EXPECT_GT(ticksInDrag, 0);
  EXPECT_GT(bar->Paints, 0);
  // Repainted at the new width: the grip sits in the panel's new corner.
  const gfx::Surface shot = Snapshot();
  ASSERT_EQ(shot.Width(), 360);
  EXPECT_EQ(ToRgb(shot.Pixel(bar->Width() - 4, 10)), (Rgb{64, 93, 131}));
}

TEST_F(StatusGripOnPanelTest, PanelConstraintsLimitTheDrag) {
  panel->Constraints()->SetMinWidth(250);
  panel->Constraints()->SetMaxHeight(130);
  Drag({{-200, 100}});
  EXPECT_EQ(Bounds(panel), (RECT{10, 10, 260, 140}));
  ExpectBarAtTheBottomOfThePanel();
}

TEST_F(StatusGripOnPanelTest, EscapeRestoresThePanel) {
  std::vector<SIZE> sizes;
  panel->SetOnResize([&](TObject*) { sizes.push_back({panel->Width(), panel->Height()}); });
  Drag({{60, 40}}, VK_ESCAPE);
  EXPECT_EQ(sizes, (std::vector<SIZE>{{360, 150}, {300, 110}}));
  EXPECT_EQ(Bounds(panel), (RECT{10, 10, 310, 120}));
  ExpectBarAtTheBottomOfThePanel();
  EXPECT_EQ(panel->SysCommands, std::vector<WPARAM>{kSizeBottomRight});
}

// The bar hands its moves to the application's hint handling first, so the
// grip shows the bar's hint like any other part of it, and the press that
// starts the resize takes the hint away.
TEST_F(StatusGripTest, TheGripShowsTheBarsHint) {
  bar->SetHint("Size|Drag to resize the window");
  bar->SetShowHint(true);
  AnsiString reported;
  Application->SetOnHint([&](TObject*) { reported = Application->Hint(); });
  const POINT p = OnBar(425, 15);
  display->MovePointer(p.x, p.y);
  Pump();
  Application->SetOnHint(nullptr);
  ASSERT_TRUE(bar->OverGrip());
  EXPECT_EQ(reported, "Drag to resize the window");

  display->AdvanceClock(500);
  Pump();
  THintWindow* hint = Application->HintWindow();
  ASSERT_TRUE(hint->Shown());
  EXPECT_EQ(hint->Caption(), "Size");
  const auto* surface = display->Find(hint->Handle()->surface);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->clientRect.top, p.y + GetSystemMetrics(SM_CYCURSOR));

  display->PressButton(win::PointerButton::Left);
  display->ReleaseButton(win::PointerButton::Left);
  Pump();
  EXPECT_FALSE(hint->Shown());
  EXPECT_EQ(form->SysCommands, std::vector<WPARAM>{kSizeBottomRight});
}

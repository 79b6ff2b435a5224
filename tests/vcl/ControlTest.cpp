/*
 * Checks how a child control gets its window, paints, reacts to the mouse and follows its parent's
 * size, using a control that writes its mouse events into a log. The fixture places that control
 * on a form without creating any window, so a test decides itself when windows appear, by asking
 * for a handle or by showing the form. Mouse tests send messages straight to the control's window
 * and then compare the log, the capture or the dispatch count. The log and the counters pile up,
 * so a test that needs a fresh start resets them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <brix/vcl/Canvas.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/CustomControl.h>

#include "VclFixture.h"

namespace {

// A plain control that logs its mouse events and paints.
class TLogControl : public TCustomControl {
 public:
  explicit TLogControl(TComponent* Owner) : TCustomControl(Owner) {
    SetBounds(10, 10, 100, 40);
    SetOnMouseDown([this](TObject*, TMouseButton b, TShiftState s, int, int) {
      // The "2" marks a press that arrived with ssDouble, so the log tells the second press of a
      // double click ("downL2") from a plain press ("downL").
      Log.push_back(AnsiString("down") + Button(b) + (s.Contains(ssDouble) ? "2" : ""));
    });
    SetOnMouseUp([this](TObject*, TMouseButton b, TShiftState, int, int) {
      Log.push_back("up" + Button(b));
    });
    SetOnClick([this](TObject*) { Log.push_back("click"); });
    SetOnDblClick([this](TObject*) { Log.push_back("dblclick"); });
    SetOnContextPopup([this](TObject*, POINT, bool&) { Log.push_back("popup"); });
  }

  // Counts before passing the message on. A message that is dealt with ahead of the dispatcher
  // leaves the count unchanged, which AutomaticDragSkipsTheDispatcher relies on.
  void Dispatch(void* Message) override {
    ++DispatchCount;
    TCustomControl::Dispatch(Message);
  }

  std::vector<AnsiString> Log;
  int DispatchCount = 0;
  int PaintCount = 0;
  bool HadCanvasHandle = false;

 protected:
  void Paint() override {
    ++PaintCount;
    // Sampled while painting, because the context is gone again by the time Repaint returns.
    HadCanvasHandle = Canvas()->HandleAllocated();
  }

 private:
  static AnsiString Button(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }
};

class ControlTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    Form.reset(NewForm());
    Form->SetName("Form");
    // The form owns the control and deletes it, so Control is a plain pointer that must not be
    // used after Form is reset. No handle is asked for here: HandleCreatesTheParentsWindowsFirst
    // needs both windows still missing.
    Control = new TLogControl(Form.get());
    Control->SetName("Control");
    Control->SetParent(Form.get());
  }

  // X and Y are client coordinates, and the default 5,5 lies inside the 100 x 40 control. Handle()
  // creates the window on first use, and SendMessageA returns only after the message has been
  // handled, so the log can be checked at once.
  LRESULT Send(UINT Msg, int X = 5, int Y = 5, WPARAM Keys = 0) {
    return SendMessageA(Control->Handle(), Msg, Keys, MAKELPARAM(X, Y));
  }

  std::unique_ptr<TForm> Form;
  TLogControl* Control = nullptr;
};

TEST_F(ControlTest, HandleCreatesTheParentsWindowsFirst) {
  EXPECT_FALSE(Form->HandleAllocated());
  HWND handle = Control->Handle();
  ASSERT_TRUE(Form->HandleAllocated());
  EXPECT_EQ(GetParent(handle), Form->Handle());
  EXPECT_EQ(FindControl(handle), Control);
  // The mask names three styles but only two are expected, so this also proves that
  // WS_CLIPCHILDREN is not set.
  EXPECT_EQ(GetWindowLongPtrA(handle, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            LONG_PTR(WS_CHILD | WS_CLIPSIBLINGS));
  WNDCLASSA cls;
  // The window class is named after the control's class.
  ASSERT_TRUE(GetClassInfoA(nullptr, Control->ClassName().c_str(), &cls));
  EXPECT_EQ(cls.style, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(cls.background, CLR_NONE);
}

TEST_F(ControlTest, ControlWithoutParentHasNoWindow) {
  TLogControl orphan(nullptr);
  orphan.SetName("X");
  try {
    orphan.HandleNeeded();
    FAIL() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Control 'X' has no parent window");
  }
  EXPECT_THROW(orphan.Canvas()->Handle(), EInvalidOperation);
  EXPECT_FALSE(orphan.HandleAllocated());
}

TEST_F(ControlTest, CanvasOutsidePaintCreatesTheWindowsAndIsReleasedAfterUse) {
  HDC dc = Control->Canvas()->Handle();
  EXPECT_NE(dc, nullptr);
  EXPECT_TRUE(Form->HandleAllocated());
  EXPECT_TRUE(Control->HandleAllocated());
  FreeDeviceContexts();
  EXPECT_FALSE(Control->Canvas()->HandleAllocated());
}

TEST_F(ControlTest, RepaintPaintsBeforeReturning) {
  Control->Repaint();  // no window yet: nothing
  EXPECT_EQ(Control->PaintCount, 0);
  EXPECT_FALSE(Control->HandleAllocated());

  Form->Show();
  Application->ProcessMessages();
  // Showing the form may already have painted the control, so the count starts again. No messages
  // are processed after Repaint, so the one paint counted must have happened inside the call.
  Control->PaintCount = 0;
  Control->Repaint();
  EXPECT_EQ(Control->PaintCount, 1);
  EXPECT_TRUE(Control->HadCanvasHandle);
  EXPECT_FALSE(Control->Canvas()->HandleAllocated());
}

struct MouseCase {
  const char* name;
  std::vector<UINT> messages;
  std::vector<AnsiString> events;
  bool doubleClicks = true;
};

TEST_F(ControlTest, MouseMessagesFireTheStandardEvents) {
  // The order of the events is part of the contract: the click comes before OnMouseUp. On a double
  // click, "dblclick" comes before the second press, and the second release brings no further
  // click. Without csDoubleClicks the same four messages count as two full clicks.
  const std::vector<MouseCase> cases = {
      {"click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, {"downL", "click", "upL"}},
      {"release without press", {WM_LBUTTONUP}, {"upL"}},
      {"double click",
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
       {"downL", "click", "upL", "dblclick", "downL2", "upL"}},
      {"double click without csDoubleClicks",
       {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
       {"downL", "click", "upL", "downL", "click", "upL"},
       false},
      // The release's default handling asks for the context menu before OnMouseUp.
      {"right button", {WM_RBUTTONDOWN, WM_RBUTTONUP}, {"downR", "popup", "upR"}},
      {"middle button", {WM_MBUTTONDOWN, WM_MBUTTONUP}, {"downM", "upM"}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Control->Log.clear();
    // All cases share one control, so the style is set in both directions each time; otherwise the
    // case without csDoubleClicks would affect those after it.
    TControlStyle style = Control->ControlStyle();
    Control->SetControlStyle(c.doubleClicks ? style + TControlStyle{csDoubleClicks}
                                            : style - TControlStyle{csDoubleClicks});
    for (UINT msg : c.messages) Send(msg);
    EXPECT_EQ(Control->Log, c.events);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ControlTest, LeftPressCapturesUntilTheReleaseAndClicksOnlyInside) {
  Send(WM_LBUTTONDOWN);
  EXPECT_EQ(GetCapture(), Control->Handle());
  EXPECT_TRUE(Control->MouseCapture());
  Send(WM_LBUTTONUP, 150, 5);  // outside the 100-pixel-wide control
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Control->Log, (std::vector<AnsiString>{"downL", "upL"}));

  Control->Log.clear();
  // A double-click message takes the capture too, even with no plain press before it.
  Send(WM_LBUTTONDBLCLK);
  EXPECT_EQ(GetCapture(), Control->Handle());
  Send(WM_LBUTTONUP);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, AutomaticDragSkipsTheDispatcher) {
  int started = 0, ended = 0;
  Control->SetDragMode(dmAutomatic);
  Control->SetOnStartDrag([&](TObject*, TObject*&) { ++started; });
  Control->SetOnEndDrag([&](TObject*, TObject*, int, int) { ++ended; });
  // Creating the window can send messages of its own, so it is done before the count is set to
  // zero.
  Control->Handle();
  Control->DispatchCount = 0;

  Send(WM_LBUTTONDOWN);
  EXPECT_EQ(Control->DispatchCount, 0);
  EXPECT_TRUE(Control->Dragging());
  EXPECT_EQ(started, 1);
  Send(WM_LBUTTONUP);
  EXPECT_FALSE(Control->Dragging());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(Control->Log.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, PerformPresetsResultAndReturnsIt) {
  Control->Handle();
  HDC dc = GetDC(Control->Handle());
  EXPECT_EQ(Control->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);  // filled with Color
  ReleaseDC(Control->Handle(), dc);
  // No handler answers this message, so the result is the 0 it was preset with.
  EXPECT_EQ(Control->Perform(WM_USER + 77, 0, 0), 0);
}

TEST_F(ControlTest, BottomAlignedControlFollowsTheFormSize) {
  Control->SetHeight(22);
  Control->SetAlign(alBottom);
  EXPECT_EQ(Control->BoundsRect(), (RECT{0, 145, 432, 167}));

  Form->Show();
  EXPECT_EQ(Control->BoundsRect(), (RECT{0, 145, 432, 167}));
  Form->SetBounds(Form->Left(), Form->Top(), 600, 300);
  EXPECT_EQ(Form->ClientWidth(), 592);
  // The frame takes 8 pixels of width and 34 of height, so 600 x 300 leaves a client area of 592 x
  // 266. The control keeps its height of 22 and starts at 266 - 22 = 244.
  EXPECT_EQ(Control->BoundsRect(), (RECT{0, 244, 592, 266}));
  RECT r;
  GetWindowRect(Control->Handle(), &r);
  EXPECT_EQ(r.Width(), 592);
  EXPECT_EQ(r.Height(), 22);
}

TEST_F(ControlTest, RightAnchoredControlMovesWithTheForm) {
  Control->SetAnchors({akTop, akRight});
  Form->Show();
  Form->SetBounds(Form->Left(), Form->Top(), 540, 201);
  // Without akLeft the control keeps its distance to the right edge: the form grows from 440 to
  // 540, so Left goes from 10 to 110 and the width stays.
  EXPECT_EQ(Control->Left(), 110);
  EXPECT_EQ(Control->Width(), 100);
}

TEST_F(ControlTest, ReparentingMovesTheWindowIntoTheNewParent) {
  auto* holder = new TLogControl(Form.get());
  holder->SetParent(Form.get());
  holder->SetBounds(0, 100, 300, 40);
  Form->Show();
  HWND handle = Control->Handle();
  Control->SetParent(holder);
  // The window is moved, not created anew, so a handle fetched earlier stays valid. Its position
  // of 10,10 now counts from the holder's client area.
  EXPECT_EQ(Control->Handle(), handle);
  EXPECT_EQ(GetParent(handle), holder->Handle());
  POINT origin{0, 0};
  ClientToScreen(handle, &origin);
  POINT holderOrigin{0, 0};
  ClientToScreen(holder->Handle(), &holderOrigin);
  EXPECT_EQ(origin.x - holderOrigin.x, 10);
  EXPECT_EQ(origin.y - holderOrigin.y, 10);
}

TEST_F(ControlTest, CursorShowsOverTheControlAtOnce) {
  Form->Show();
  Application->ProcessMessages();
  POINT p{5, 5};
  ClientToScreen(Control->Handle(), &p);
  // The pointer has to rest over the control first; only then does SetCursor change the visible
  // shape without another pointer move.
  Display->MovePointer(p.x, p.y);
  Application->ProcessMessages();
  Control->SetCursor(crSizeNWSE);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_SIZENWSE));
  Control->SetCursor(crDefault);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  // While a window holds the capture the shape waits for the next pointer move.
  SetCapture(Form->Handle());
  Control->SetCursor(crHandPoint);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
  ReleaseCapture();
}

}  // namespace

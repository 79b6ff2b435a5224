/*
 * Holds the behaviour that controls share: the published property table, bounds and alignment,
 * attributes that follow the parent, mouse input, capture, context menus and dragging. Mouse
 * messages enter WndProc, which lets a running drag take them first, adjusts double clicks, may
 * start an automatic drag and otherwise dispatches to the WM handlers, which in turn fire the
 * events. Geometry changes go through SetBounds, which applies the constraints, repaints and asks
 * the parent to realign. A control without a window of its own relies on its parent for screen
 * coordinates, repainting and capture, so those paths check FParent first. Font, colour, hint and
 * reading direction each carry a flag that ties them to the parent until they are set directly.
 */
#include <brix/vcl/Control.h>

#include <cassert>

#include <brix/classes/BasicAction.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/ControlAccessible.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/PopupMenu.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/vcl/WinControl.h>

// The table is built on the first call and shared from then on. Properties listed before
// Unpublished read the field directly and write through the setter, so a streamed value has the
// same side effects as one set in code. The Message entries tie each window message to its handler
// below.
const TMetaClass* TControl::StaticClass() {
  using C = TControl;
  static const TMetaClass Meta =
      TMetaClassBuilder<TControl, TComponent>("TControl")
          .Integer("Left", &TControl::FLeft, &TControl::SetLeft)
          .Integer("Top", &TControl::FTop, &TControl::SetTop)
          .Integer("Width", &TControl::FWidth, &TControl::SetWidth)
          .Integer("Height", &TControl::FHeight, &TControl::SetHeight)
          .Integer("Cursor", &TControl::FCursor, &TControl::SetCursor, &CursorIdents())
          .Default(crDefault)
          .String("Hint", &TControl::FHint, &TControl::SetHint)
          .Enum("HelpType", &TControl::FHelpType, &TControl::SetHelpType, HelpTypeInfo())
          .Default(htContext)
          .String("HelpKeyword", &TControl::FHelpKeyword, &TControl::SetHelpKeyword)
          .Integer("HelpContext", &TControl::FHelpContext, &TControl::SetHelpContext)
          .Default(0)
          // What a descendant may publish (TMetaClassBuilder::Publish), in
          // alphabetical order: each class lists them in its own order.
          // Where a Parent... flag is set the value follows the parent, and
          // only the flag is kept.
          .Unpublished()
          .Reference("Action", &C::Action, &C::SetAction)
          .Enum("Align", &C::Align, &C::SetAlign, AlignInfo())
          .Default(alNone)
          .Set("Anchors", &C::Anchors, &C::SetAnchors, AnchorKindInfo())
          .Default(DefaultAnchors)
          .Enum("BiDiMode", &C::BiDiMode, &C::SetBiDiMode, BiDiModeInfo())
          .Stored([](C& c) { return !c.ParentBiDiMode(); })
          // The size is kept as Width and Height.
          .Integer("ClientHeight", &C::ClientHeight, &C::SetClientHeight)
          .Stored(false)
          .Integer("ClientWidth", &C::ClientWidth, &C::SetClientWidth)
          .Stored(false)
          .Color("Color", &C::Color, &C::SetColor)
          .Stored([](C& c) { return !c.ParentColor(); })
          .Default(clWindow)
          .Object("Constraints", &C::Constraints, &C::SetConstraints)
          .Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, &CursorIdents())
          .Default(crDrag)
          .Enum("DragKind", &C::DragKind, &C::SetDragKind, DragKindInfo())
          .Default(dkDrag)
          .Enum("DragMode", &C::DragMode, &C::SetDragMode, DragModeInfo())
          .Default(dmManual)
          .Boolean("Enabled", &C::Enabled, &C::SetEnabled)
          .Default(true)
          .Object("Font", &C::Font, &C::SetFont)
          .Stored([](C& c) { return !c.ParentFont(); })
          .Boolean("ParentBiDiMode", &C::ParentBiDiMode, &C::SetParentBiDiMode)
          .Default(true)
          .Boolean("ParentColor", &C::ParentColor, &C::SetParentColor)
          .Default(true)
          .Boolean("ParentFont", &C::ParentFont, &C::SetParentFont)
          .Default(true)
          .Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint)
          .Default(true)
          .Reference("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint)
          .Stored([](C& c) { return !c.ParentShowHint(); })
          .Boolean("Visible", &C::Visible, &C::SetVisible)
          .Default(true)
          .Event("OnClick", &C::OnClick, &C::SetOnClick)
          .Event("OnContextPopup", &C::OnContextPopup, &C::SetOnContextPopup)
          .Event("OnDblClick", &C::OnDblClick, &C::SetOnDblClick)
          .Event("OnDragDrop", &C::OnDragDrop, &C::SetOnDragDrop)
          .Event("OnDragOver", &C::OnDragOver, &C::SetOnDragOver)
          .Event("OnEndDock", &C::OnEndDock, &C::SetOnEndDock)
          .Event("OnEndDrag", &C::OnEndDrag, &C::SetOnEndDrag)
          .Event("OnMouseDown", &C::OnMouseDown, &C::SetOnMouseDown)
          .Event("OnMouseMove", &C::OnMouseMove, &C::SetOnMouseMove)
          .Event("OnMouseUp", &C::OnMouseUp, &C::SetOnMouseUp)
          .Event("OnResize", &C::OnResize, &C::SetOnResize)
          .Event("OnStartDock", &C::OnStartDock, &C::SetOnStartDock)
          .Event("OnStartDrag", &C::OnStartDrag, &C::SetOnStartDrag)
          .Message(WM_LBUTTONDOWN, &TControl::WMLButtonDown)
          .Message(WM_LBUTTONUP, &TControl::WMLButtonUp)
          .Message(WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk)
          .Message(WM_RBUTTONDOWN, &TControl::WMRButtonDown)
          .Message(WM_RBUTTONUP, &TControl::WMRButtonUp)
          .Message(WM_CONTEXTMENU, &TControl::WMContextMenu)
          .Message(WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk)
          .Message(WM_MBUTTONDOWN, &TControl::WMMButtonDown)
          .Message(WM_MBUTTONUP, &TControl::WMMButtonUp)
          .Message(WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk)
          .Message(WM_MOUSEMOVE, &TControl::WMMouseMove);
  return &Meta;
}

// Values without a case, crDefault among them, end up as the arrow. Some values share a system
// shape: crVSplit looks like crSizeNS and crSQLWait like crHourGlass.
HCURSOR CursorToHandle(TCursor Cursor) {
  LPCSTR id = IDC_ARROW;
  switch (Cursor) {
    case crNone:
      // A null cursor handle makes Windows show no pointer at all, so null here is a valid result
      // and not a failure.
      return nullptr;
    case crCross:
      id = IDC_CROSS;
      break;
    case crIBeam:
      id = IDC_IBEAM;
      break;
    case crSizeNESW:
      id = IDC_SIZENESW;
      break;
    case crSizeNS:
    case crVSplit:
      id = IDC_SIZENS;
      break;
    case crSizeNWSE:
      id = IDC_SIZENWSE;
      break;
    case crSizeWE:
    case crHSplit:
      id = IDC_SIZEWE;
      break;
    case crUpArrow:
      id = IDC_UPARROW;
      break;
    case crHourGlass:
    case crSQLWait:
      id = IDC_WAIT;
      break;
    case crNoDrop:
    case crNo:
      id = IDC_NO;
      break;
    case crAppStart:
      id = IDC_APPSTARTING;
      break;
    case crHelp:
      id = IDC_HELP;
      break;
    case crHandPoint:
      id = IDC_HAND;
      break;
    case crSizeAll:
      id = IDC_SIZEALL;
      break;
    default:
      break;
  }
  // With a null instance this loads a predefined system cursor. It is shared, so callers must not
  // destroy it.
  return LoadCursorA(nullptr, id);
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
  // Any change to the font's own properties arrives here too, not just SetFont. A change made
  // directly unties the control from the parent's font; FSettingParentFont marks the copy made by
  // ParentFontChanged, which must leave the tie in place.
  FFont->OnChange = [this](TObject*) {
    if (!FSettingParentFont) FParentFont = false;
    FontChanged();
  };
}

// The non-windowed control that currently captures the mouse through its parent's window, or null.
// It is one pointer for all controls because Windows grants capture to one window at a time.
TControl* TControl::FCaptureControl = nullptr;

TControl::~TControl() {
  // The pointer is static and outlives this object, so it has to be cleared here or it would
  // dangle.
  if (FCaptureControl == this) FCaptureControl = nullptr;
  // The object goes after the control has left its parent (ChildRemoved),
  // its Destroyed telling the bridges last.
  if (Application) Application->HintControlGone(this);
  if (FParent) FParent->RemoveControl(this);
}

// ---- accessibility ----

win::Accessible* TControl::Accessible() {
  // Made on first request and then kept, so repeated calls return the same object, which the
  // control owns.
  if (!FAccessible) FAccessible = std::make_unique<TControlAccessible>(*this);
  return FAccessible.get();
}

win::Accessible* TControl::AccessibleIfMade() const { return FAccessible.get(); }

// Tests FAccessible instead of calling Accessible(), so a state change does not create the object
// just to report on it.
void TControl::NotifyAccessible(win::AccessibleEvent Event) {
  if (FAccessible && win::AccessibilityActive()) win::NotifyAccessible(*FAccessible, Event);
}

win::AccessibleRole TControl::GetAccessibleRole() const { return win::AccessibleRole::Panel; }

AnsiString TControl::GetAccessibleName() const { return AnsiString(); }

std::optional<AnsiString> TControl::GetAccessibleText() const { return std::nullopt; }

win::AccessibleStates TControl::GetAccessibleStates() const { return ControlStates(*this); }

std::optional<win::AccessibleValue> TControl::GetAccessibleValue() const { return std::nullopt; }

int TControl::GetAccessibleChildCount() const { return 0; }

win::Accessible* TControl::GetAccessibleChild(int) { return nullptr; }

// The position is in the parent's client coordinates and is converted by the parent. With the
// parent's client origin at screen (100, 200), a control at (10, 20) sized 80 by 25 gives {110,
// 220, 190, 245}. The branch without a parent serves classes that supply a window themselves;
// their position already counts as a screen position.
std::optional<RECT> TControl::GetAccessibleExtents() const {
  if (!GetAccessibleWindow()) return std::nullopt;
  POINT p = FParent ? FParent->ClientToScreen(POINT{FLeft, FTop}) : POINT{FLeft, FTop};
  return RECT{p.x, p.y, p.x + FWidth, p.y + FHeight};
}

// Climbs the parent chain until a class answers with a window of its own; a chain that ends
// without one gives null.
HWND TControl::GetAccessibleWindow() const {
  return FParent ? FParent->GetAccessibleWindow() : nullptr;
}

// ---- references ----

void TControl::SetAction(TBasicAction* Value) {
  // The control does not own the action. Registering for its free notification is what lets
  // Notification clear the pointer when the action is destroyed, and the old action is
  // deregistered first so that it no longer reports here.
  if (FAction) FAction->RemoveFreeNotification(this);
  FAction = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

// Clears the references to a component that is going away. Without this FAction or FPopupMenu
// would point to a destroyed object.
void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAction) FAction = nullptr;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// ---- tree ----

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // Must come before the parent changes: a non-windowed control captures through the parent's
  // window, and after the move the old window could no longer be found to release it.
  if (FCaptureControl == this) SetMouseCapture(false);
  // FParent is not assigned in this method; that is left to RemoveControl and InsertControl of the
  // parents. A null AParent just takes the control out of its parent.
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// Null is accepted and removes the parent. A component that is not a windowed control raises
// EInvalidOperation before anything has changed.
void TControl::SetParentComponent(TComponent* Value) {
  auto* parent = dynamic_cast<TWinControl*>(Value);
  if (Value && !parent) {
    throw EInvalidOperation(Format("%s (%s) cannot hold the control %s", Value->Name().c_str(),
                                   Value->ClassName().c_str(), Name().c_str()));
  }
  SetParent(parent);
}

// ---- geometry ----

void TControl::SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
void TControl::SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
void TControl::SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
void TControl::SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }

// The other position and size setters come through here. The size is constrained before the
// comparison, so a request that the limits cancel out has no effect: if ConstrainWidth turns 150
// into 100 and FWidth is already 100, the call returns without repainting or aligning.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ConstrainSize(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool resized = AWidth != FWidth || AHeight != FHeight;
  // Invalidated once before and once after the fields change, so that both the area the control
  // leaves and the area it moves to are repainted.
  Invalidate();
  SetBoundsFields(ALeft, ATop, AWidth, AHeight);
  Invalidate();
  // The fields are already stored here, so a realign that calls SetBounds with the same values
  // ends at the early return instead of recursing.
  RequestAlign();
  // A pure move does not fire OnResize, nor does a size read while the component is loading.
  if (resized && !ComponentState().Contains(csLoading)) Resize();
}

// Just stores the values, without constraints, repainting, aligning or events; callers have to see
// to those themselves.
void TControl::SetBoundsFields(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

void TControl::ConstrainSize(int& AWidth, int& AHeight) const {
  AWidth = FConstraints->ConstrainWidth(AWidth);
  AHeight = FConstraints->ConstrainHeight(AHeight);
}

// Applies changed limits to the present size by setting the same bounds again. Skipped while
// loading, when the limits and the size may be only partly read.
void TControl::ConstraintsChanged() {
  if (ComponentState().Contains(csLoading)) return;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Here the client area is the whole control, starting at (0, 0), which is why the client size
// setters below simply set the full size.
RECT TControl::GetClientRect() const { return {0, 0, FWidth, FHeight}; }

void TControl::SetClientWidth(int Value) { SetWidth(Value); }
void TControl::SetClientHeight(int Value) { SetHeight(Value); }

// Goes up through the parents, each adding its own offset. With the parent's client origin at
// screen (100, 200), a control at (10, 20) has its origin at (110, 220), and its client point (5,
// 5) lies at screen (115, 225).
POINT TControl::ClientOrigin() const {
  POINT p{FLeft, FTop};
  return FParent ? FParent->ClientToScreen(p) : p;
}

POINT TControl::ClientToScreen(POINT Point) const {
  POINT origin = ClientOrigin();
  return {Point.x + origin.x, Point.y + origin.y};
}

POINT TControl::ScreenToClient(POINT Point) const {
  POINT origin = ClientToScreen(POINT{0, 0});
  return {Point.x - origin.x, Point.y - origin.y};
}

// Choosing an alignment puts the anchors back to their default, while going back to alNone leaves
// them as they are. The parent realigns in both cases, since the space left for the siblings
// changes.
void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  if (Value != alNone) FAnchors = DefaultAnchors;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) { FAnchors = Value; }

// Copies the limits into the control's own object; Value stays with the caller.
void TControl::SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

// ---- state and appearance ----

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  // A control that is hidden must not keep a hint showing or pending. Disabling and destroying a
  // control tell the application the same.
  if (!Value && Application) Application->HintControlGone(this);
  VisibleChanged();
  NotifyAccessible(win::AccessibleEvent::StateChanged);
  // An aligned control gives up or claims space when its visibility changes, so its siblings have
  // to be laid out again.
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!Value && Application) Application->HintControlGone(this);
  EnabledChanged();
  NotifyAccessible(win::AccessibleEvent::StateChanged);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  CursorChanged();
}

// Copies Value into the control's own font. The font's OnChange handler from the constructor then
// takes care of FParentFont and the repaint.
void TControl::SetFont(TFont* Value) { FFont->Assign(Value); }

// Turning the flag on takes over the parent's font at once; turning it off keeps the present font.
void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

// There is no early return for an equal colour, because setting a colour also unties the control
// from its parent's: afterwards the parent's colour changes pass it by.
void TControl::SetColor(TColor Value) {
  FColor = Value;
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  if (Value) ParentColorChanged();
}

void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  FParentShowHint = false;
}

// Without a parent only the flag is kept; Loaded looks the value up again once loading is done.
void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  if (Value && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  FBiDiMode = Value;
  FParentBiDiMode = false;
}

void TControl::SetParentBiDiMode(bool Value) {
  FParentBiDiMode = Value;
  if (Value && FParent) FBiDiMode = FParent->BiDiMode();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // The flag tells the font's OnChange handler that this change comes from the parent. It must be
  // lowered on an exception too, or later direct font changes would no longer clear FParentFont.
  FSettingParentFont = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FSettingParentFont = false;
    throw;
  }
  FSettingParentFont = false;
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  // Writes the field directly, because SetColor would clear FParentColor and end the tie to the
  // parent.
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::VisibleChanged() { Invalidate(); }
void TControl::EnabledChanged() { Invalidate(); }
void TControl::CursorChanged() {}

void TControl::Loaded() {
  // Values tied to the parent are not stored with the control, so they are fetched from the parent
  // now that the flags have been read.
  TComponent::Loaded();
  ParentFontChanged();
  ParentColorChanged();
  if (FParentShowHint && FParent) FShowHint = FParent->ShowHint();
  if (FParentBiDiMode && FParent) FBiDiMode = FParent->BiDiMode();
  RequestAlign();
}

// ---- messages and painting ----

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Runs the message through WndProc at once, without the message queue. The result is 0 unless a
  // handler sets it.
  TMessage message{Msg, WParam, LParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    // The drag is asked first, before hints, button state and the handlers.
    if (FDragging && DragMessage(Message)) return;
    // Each double-click message is numbered two above the press of the same button, so subtracting
    // 2 turns WM_LBUTTONDBLCLK (0x0203) into WM_LBUTTONDOWN (0x0201). This happens before the
    // tests below, which then treat it as a press.
    bool dblClk = Message.Msg == WM_LBUTTONDBLCLK || Message.Msg == WM_RBUTTONDBLCLK ||
                  Message.Msg == WM_MBUTTONDBLCLK;
    // Without csDoubleClicks the second press of a double click is a plain press.
    if (dblClk && !FControlStyle.Contains(csDoubleClicks)) Message.Msg -= 2;
    if (Message.Msg == WM_MOUSEMOVE && Application) Application->HintMouseMessage(this, Message);
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
      // The press is used up by the drag: the handler does not run, so there is no OnMouseDown and
      // no click. In the designer the press goes through as usual.
      if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
        BeginAutoDrag();
        return;
      }
      FControlState.Include(csLButtonDown);
    } else if (Message.Msg == WM_LBUTTONUP) {
      FControlState.Exclude(csLButtonDown);
    }
  }
  Dispatch(&Message);
}

void TControl::Invalidate() {
  // A control draws in its parent's window, so without that window, or while hidden, there is
  // nothing to invalidate.
  if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
  RECT r = BoundsRect();
  // The rectangle is in the parent's client coordinates. The background is erased as well unless
  // the control is csOpaque and covers its whole area itself.
  InvalidateRect(FParent->Handle(), &r, !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

namespace {

// Null for a non-windowed control and for a windowed one whose window does not exist yet. The cast
// is needed because Handle() is not const.
HWND CaptureWindowOf(const TControl* Control) {
  auto* win = dynamic_cast<const TWinControl*>(Control);
  if (win && win->HandleAllocated()) return const_cast<TWinControl*>(win)->Handle();
  return nullptr;
}

}  // namespace

bool TControl::MouseCapture() const {
  if (!dynamic_cast<const TWinControl*>(this)) {
    // Several non-windowed controls can share one parent window, so the window holding the capture
    // is not enough: FCaptureControl must name this control as well.
    return FCaptureControl == this && FParent && FParent->HandleAllocated() &&
           GetCapture() == FParent->Handle();
  }
  HWND wnd = CaptureWindowOf(this);
  return wnd && GetCapture() == wnd;
}

// A non-windowed control captures through its parent's window, which then
// hands it the mouse messages (TWinControl::WndProc).
void TControl::SetMouseCapture(bool Value) {
  HWND wnd = CaptureWindowOf(this);
  if (!dynamic_cast<const TWinControl*>(this)) {
    if (FParent && FParent->HandleAllocated()) wnd = FParent->Handle();
    // A request to release from a control that is not the recorded one returns here, so it cannot
    // take the capture away from a sibling using the same parent window.
    if (Value && wnd) {
      FCaptureControl = this;
    } else if (FCaptureControl == this) {
      FCaptureControl = nullptr;
    } else {
      return;
    }
  }
  if (!wnd) return;
  if (Value) {
    // For a non-windowed control FCaptureControl is already this one. A windowed control taking
    // the capture clears it, so that messages are no longer handed to the earlier non-windowed
    // holder.
    if (FCaptureControl != this) FCaptureControl = nullptr;
    // Released only if this window still has the capture; another window may have taken it in the
    // meantime.
    SetCapture(wnd);
  } else if (GetCapture() == wnd) {
    ReleaseCapture();
  }
}

// ---- mouse handling ----

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
  // Shift adds what the message's key flags do not tell, such as ssDouble. The coordinates are
  // read as signed values, since with the mouse captured the pointer can be left of or above the
  // control: a low word of 0xFFFB is x = -5.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, GET_X_LPARAM(Message.LParam),
            GET_Y_LPARAM(Message.LParam));
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam),
          GET_Y_LPARAM(Message.LParam));
}

void TControl::WMLButtonDown(TMessage& Message) {
  DefaultHandler(&Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // Remembers that the press began on this control; WMLButtonUp needs this to tell a click from a
  // release whose press went elsewhere.
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
  DefaultHandler(&Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // csClicked is not set here, so the release after a double click fires no second OnClick. The
  // order is OnClick, OnMouseUp, then OnDblClick, OnMouseDown and OnMouseUp.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
  DefaultHandler(&Message);
  // The capture is given up before Click runs, so a handler that opens a window or menu does not
  // find the mouse still captured here.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared before Click, so that messages handled inside a long-running OnClick do not see a
    // stale press.
    FControlState.Exclude(csClicked);
    RECT r = GetClientRect();
    int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
    // A release outside the control cancels the click. The right and bottom edges are exclusive:
    // at a width of 80, x = 79 still clicks and x = 80 does not. OnMouseUp follows in both cases.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) Click();
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseDown(Message, mbRight, {ssDouble});
}

// The default handling of the release asks for the context menu
// (WM_CONTEXTMENU), which runs before OnMouseUp.
void TControl::WMRButtonUp(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseUp(Message, mbRight);
}

// A point of (-1, -1) is a request from the keyboard: OnContextPopup gets
// it as it is and the menu opens at the control's top-left corner.
void TControl::WMContextMenu(TMessage& Message) {
  // The message carries screen coordinates, which can be negative on a monitor left of or above
  // the primary one.
  const POINT screen{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  const bool fromKeys = screen.x == -1 && screen.y == -1;
  if (auto* self = dynamic_cast<TWinControl*>(this); self && !fromKeys) {
    // Windows sends the message to the window, so a non-windowed child under the pointer gets the
    // first chance. A nonzero result means it has dealt with the request; otherwise this control
    // goes on.
    if (TControl* child = self->GraphicControlAt(ScreenToClient(screen))) {
      Message.Result = child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
      if (Message.Result) return;
    }
  }
  bool handled = false;
  // Runs before any menu is looked up, so a handler that sets handled to true suppresses the menus
  // of the parents too.
  DoContextPopup(fromKeys ? screen : ScreenToClient(screen), handled);
  if (handled) {
    Message.Result = 1;
    return;
  }
  // Finds the nearest menu, starting with this control and going up. The search stops at the first
  // control that has one, even if its AutoPopup is off; then the request goes to the default
  // handler.
  TControl* owner = this;
  while (owner && !owner->PopupMenu()) owner = owner->Parent();
  TPopupMenu* menu = owner ? owner->PopupMenu() : nullptr;
  if (!menu || !menu->AutoPopup()) {
    DefaultHandler(&Message);  // up to the parent window
    return;
  }
  Message.Result = 1;
  // The menu may belong to a parent, but the component reported to it is the control the request
  // was for.
  menu->SetPopupComponent(this);
  const POINT at = fromKeys ? ClientToScreen(POINT{0, 0}) : screen;
  menu->Popup(at.x, at.y);
}

void TControl::WMMButtonDown(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TMessage& Message) {
  DefaultHandler(&Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
  DefaultHandler(&Message);
  // csNoStdEvents holds back the event but not the default handling above.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam),
            GET_Y_LPARAM(Message.LParam));
}

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

// Without a handler Handled keeps the caller's value, which is false in WMContextMenu, so the menu
// search goes on.
void TControl::DoContextPopup(POINT MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

// ---- dragging ----

void TControl::BeginAutoDrag() { BeginDrag(true); }

void TControl::BeginDrag(bool, int) {
  if (FDragging) return;
  // Set before OnStartDrag runs, so a BeginDrag from inside that handler returns at once.
  FDragging = true;
  TObject* dragObject = nullptr;
  if (FOnStartDrag) FOnStartDrag(this, dragObject);
  // With the capture, moves and the release reach this control even when the pointer has left it,
  // and DragMessage can end the drag.
  SetMouseCapture(true);
}

void TControl::EndDrag(bool) {
  if (!FDragging) return;
  // Lowered before the capture is released and OnEndDrag fires, so an EndDrag from inside the
  // handler does nothing and the event fires once per drag.
  FDragging = false;
  SetMouseCapture(false);
  POINT p{};
  // EndDrag can be called without a mouse message, so the position comes from the system in screen
  // coordinates and is converted to the control's own.
  GetCursorPos(&p);
  p = ScreenToClient(p);
  if (FOnEndDrag) FOnEndDrag(this, nullptr, p.x, p.y);
}

// While dragging, the pointer belongs to the drag: the release ends it and
// nothing else reaches the control's mouse handling.
bool TControl::DragMessage(TMessage& Message) {
  // Returning true makes WndProc stop for this message, the release included. EndDrag lowers
  // FDragging, so the next mouse message is handled normally again.
  if (Message.Msg == WM_LBUTTONUP) EndDrag(true);
  return true;
}

/// @file
/// The base of every visual control: position and size inside a parent,
/// alignment, visibility, cursor, font and colour, and the standard handling
/// of mouse messages that turns them into the published mouse events.
#pragma once

#include <memory>
#include <optional>

#include <brix/classes/BasicAction.h>
#include <brix/classes/Colors.h>
#include <brix/classes/Component.h>
#include <brix/vcl/ControlTypes.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/PopupMenu.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/windows/Accessible.h>
#include <brix/windows/WinUser.h>

class TWinControl;
class TControlAccessible;

/// The window-system cursor for a cursor identifier (crDefault: the arrow).
HCURSOR CursorToHandle(TCursor Cursor);

/// The base of every visual control: its place and size in a parent, how
/// it is aligned, shown, coloured and labelled, and the mouse handling that
/// fires the published events. TWinControl adds a window of its own.
class TControl : public TComponent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A visible, enabled control of size 0 x 0 at (0, 0), with the parent's
  /// font and colour, owned by AOwner and in no parent yet.
  explicit TControl(TComponent* AOwner);
  /// Leaves the parent.
  ~TControl() override;

  // ---- place in the control tree ----
  /// The windowed control this one lies in, or null.
  TWinControl* Parent() const { return FParent; }
  /// Moves the control into AParent (null: out of any parent). Left and Top
  /// are then measured in the new parent's client area.
  virtual void SetParent(TWinControl* AParent);
  /// Controls have a parent component: Parent.
  ///@{
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  ///@}
  /// The definition reader's way to set Parent; raises EInvalidOperation for a
  /// component that cannot hold controls.
  void SetParentComponent(TComponent* Value) override;

  // ---- geometry (outer rectangle, in the parent's client coordinates) ----
  /// The outer rectangle's edges and size; each setter goes through SetBounds.
  ///@{
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value);
  void SetTop(int Value);
  void SetWidth(int Value);
  void SetHeight(int Value);
  ///@}
  /// Moves and resizes the control at once. Applies Constraints, moves the
  /// window (if any) and lets the parent re-align its children; a new size
  /// fires OnResize (not while a definition is read).
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  /// The outer rectangle in the parent's client coordinates.
  RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  /// The client area in client coordinates: (0, 0, ClientWidth, ClientHeight).
  virtual RECT GetClientRect() const;
  /// GetClientRect and its size; the setters size the control so that the
  /// client area gets that size (a form adds its frame).
  ///@{
  RECT ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return GetClientRect().Width(); }
  int ClientHeight() const { return GetClientRect().Height(); }
  virtual void SetClientWidth(int Value);
  virtual void SetClientHeight(int Value);
  ///@}
  /// Screen position of the client area's top-left corner; a form adds its frame.
  virtual POINT ClientOrigin() const;
  /// Converts a point between client and screen coordinates.
  ///@{
  POINT ClientToScreen(POINT Point) const;
  POINT ScreenToClient(POINT Point) const;
  ///@}

  /// Which edge of the parent's client area the control sticks to (alClient:
  /// all of what is left); the parent lays out aligned children in
  /// Realign. Setting an alignment resets Anchors.
  ///@{
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  ///@}
  /// The parent's edges the control keeps its distance to when the parent is
  /// resized ([akLeft, akTop] by default; akRight with akLeft stretches).
  ///@{
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  ///@}
  /// The size limits (never null); the setter copies.
  ///@{
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* Value);
  ///@}

  // ---- state and appearance ----
  /// Whether the control is shown (when its parent is); a windowed control
  /// shows or hides its window.
  ///@{
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  ///@}
  /// Whether the control takes input.
  ///@{
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  ///@}
  /// The pointer shape over the control (crDefault: the window's own).
  TCursor Cursor() const { return FCursor; }
  /// While the pointer is over the control and nothing holds the capture, the
  /// new shape shows at once.
  void SetCursor(TCursor Value);
  /// The font text is drawn with (never null). While ParentFont is set it
  /// follows the parent's font; SetFont copies Value and clears ParentFont,
  /// and so does any change made through Font().
  ///@{
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  ///@}
  /// The background colour. While ParentColor is set it follows the parent's
  /// colour; SetColor clears ParentColor.
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  ///@}

  /// The hint text ("short|long": the short part shows in the hint window,
  /// the long part goes to Application->Hint()), and whether it is shown
  /// (ShowHint follows the parent's while ParentShowHint is set).
  ///@{
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  ///@}
  /// With dmAutomatic a left press starts a drag (see BeginDrag).
  ///@{
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  ///@}
  /// Drag, help and reading-order settings a definition may carry; stored,
  /// not acted on. BiDiMode follows the parent's while ParentBiDiMode is set;
  /// SetBiDiMode clears ParentBiDiMode.
  ///@{
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }
  const AnsiString& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const AnsiString& Value) { FHelpKeyword = Value; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  ///@}
  /// The action and the context menu the control refers to, stored in a
  /// definition by name; each is cleared when the component it points at is
  /// freed. The menu shows when the control (or a child without a menu of
  /// its own) is right-clicked, or on Shift+F10 and the Menu key while it
  /// has the focus (see OnContextPopup). Nothing runs the action yet.
  ///@{
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  ///@}

  /// What the control does (csCaptureMouse, csClickEvents, csOpaque ...).
  ///@{
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  ///@}
  /// What the control is going through (csLButtonDown, csClicked ...).
  ///@{
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  ///@}

  // ---- messages and painting ----
  /// Sends a message straight to WndProc, with Result preset to 0; returns Result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  /// The first stop of every message: hint tracking for pointer moves, the
  /// automatic drag for a left press with dmAutomatic (which then skips
  /// Dispatch), then Dispatch.
  virtual void WndProc(TMessage& Message);
  /// Asks for a repaint of the control's area at the next paint (with the
  /// erase step unless csOpaque).
  virtual void Invalidate();
  /// Paints what is invalid now instead of at the next paint message.
  virtual void Update();
  /// Invalidate, then Update.
  ///@{
  virtual void Repaint();
  void Refresh() { Repaint(); }
  ///@}

  /// Capture held by this control's window; a non-windowed control takes
  /// its parent's window's capture and gets the mouse messages it brings.
  ///@{
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);
  ///@}

  /// A minimal drag: OnStartDrag, then the pointer is followed until the left
  /// button is released, which fires OnEndDrag.
  ///@{
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  ///@}
  /// Whether a drag is under way.
  bool Dragging() const { return FDragging; }

  // ---- accessibility (brix/windows/Accessible.h) ----
  /// The object assistive technology reads for this control, made on first
  /// call (a bridge asks for it; nothing makes it while none listens) and
  /// freed with the control.
  win::Accessible* Accessible();
  /// The object if it was made, else null.
  win::Accessible* AccessibleIfMade() const;
  /// What the object says of the control; each control class gives what it
  /// knows. The base: a panel without name, text, value or children,
  /// Visible, Enabled and Showing as the control is.
  ///@{
  virtual win::AccessibleRole GetAccessibleRole() const;
  virtual AnsiString GetAccessibleName() const;
  virtual std::optional<AnsiString> GetAccessibleText() const;
  virtual win::AccessibleStates GetAccessibleStates() const;
  virtual std::optional<win::AccessibleValue> GetAccessibleValue() const;
  virtual int GetAccessibleChildCount() const;
  virtual win::Accessible* GetAccessibleChild(int Index);
  /// Where the control is, in screen coordinates; none while it has no window.
  virtual std::optional<RECT> GetAccessibleExtents() const;
  /// The window the control draws in (its own, or its parent's).
  virtual HWND GetAccessibleWindow() const;
  ///@}

  // ---- events ----
  /// A left press and release inside the control (with csClickEvents).
  ///@{
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  ///@}
  /// The second left press of a double click (with csClickEvents).
  ///@{
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  ///@}
  /// A button press, release or pointer move over the control, in client
  /// coordinates (not with csNoStdEvents).
  ///@{
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  ///@}
  /// A context menu is asked for (the right button's release, Shift+F10 or
  /// the Menu key) with the point in client coordinates, (-1, -1) from the
  /// keyboard. Setting Handled keeps PopupMenu from showing.
  ///@{
  const TContextPopupEvent& OnContextPopup() const { return FOnContextPopup; }
  void SetOnContextPopup(TContextPopupEvent Value) { FOnContextPopup = std::move(Value); }
  ///@}
  /// The control's size changed.
  ///@{
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }
  ///@}
  /// Drop and dock events a definition may bind; nothing fires them yet.
  ///@{
  const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
  void SetOnDragDrop(TDragDropEvent Value) { FOnDragDrop = std::move(Value); }
  const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
  void SetOnDragOver(TDragOverEvent Value) { FOnDragOver = std::move(Value); }
  const TEndDockEvent& OnEndDock() const { return FOnEndDock; }
  void SetOnEndDock(TEndDockEvent Value) { FOnEndDock = std::move(Value); }
  ///@}
  /// The end of a drag (EndDrag).
  ///@{
  const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
  void SetOnEndDrag(TEndDragEvent Value) { FOnEndDrag = std::move(Value); }
  ///@}
  /// A dock event a definition may bind; nothing fires it yet.
  ///@{
  const TStartDockEvent& OnStartDock() const { return FOnStartDock; }
  void SetOnStartDock(TStartDockEvent Value) { FOnStartDock = std::move(Value); }
  ///@}
  /// The start of a drag (BeginDrag).
  ///@{
  const TStartDragEvent& OnStartDrag() const { return FOnStartDrag; }
  void SetOnStartDrag(TStartDragEvent Value) { FOnStartDrag = std::move(Value); }
  ///@}

 protected:
  /// Fire the matching events; a subclass overrides them to act first and
  /// calls the base to keep the event.
  ///@{
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Resize();
  virtual void DoContextPopup(POINT MousePos, bool& Handled);
  ///@}

  /// Change notifications (instead of the original's CM_* messages). The
  /// base invalidates the control (CursorChanged does nothing).
  ///@{
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void VisibleChanged();
  virtual void EnabledChanged();
  virtual void CursorChanged();
  ///@}
  /// The parent's font or colour changed: take them over where asked to.
  ///@{
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  ///@}

  /// Takes the parent's font, colour, hint setting and reading order over
  /// where asked to.
  void Loaded() override;
  /// Clears Action or PopupMenu when the component it points at is freed.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  /// Tells the bridges that the control's object changed; nothing while none
  /// listens or the object was never made.
  void NotifyAccessible(win::AccessibleEvent Event);
  /// Asks the parent to lay out its aligned children again.
  void RequestAlign();
  /// Stores new bounds without touching any window (for re-layout and for
  /// windows that report their size).
  void SetBoundsFields(int ALeft, int ATop, int AWidth, int AHeight);
  /// Constraints applied to a proposed size.
  void ConstrainSize(int& AWidth, int& AHeight) const;
  /// The constraints changed: the bounds are applied again (not while a
  /// definition is read).
  virtual void ConstraintsChanged();

  /// Standard handling of the mouse messages (declared in the metaclass).
  ///@{
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void WMRButtonDown(TMessage& Message);
  void WMRButtonUp(TMessage& Message);
  /// A context-menu request: OnContextPopup, then (unless it was handled)
  /// the nearest PopupMenu up the parents with AutoPopup shows, with its
  /// PopupComponent set to this control. A request at a point over a
  /// visible, enabled non-windowed child goes to that child first.
  void WMContextMenu(TMessage& Message);
  void WMRButtonDblClk(TMessage& Message);
  void WMMButtonDown(TMessage& Message);
  void WMMButtonUp(TMessage& Message);
  void WMMButtonDblClk(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  ///@}

 private:
  friend class TWinControl;
  friend class TSizeConstraints;
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);
  void BeginAutoDrag();
  bool DragMessage(TMessage& Message);

  /// The non-windowed control that holds its parent window's capture.
  static TControl* FCaptureControl;

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors = DefaultAnchors;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FVisible = true;
  bool FEnabled = true;
  TCursor FCursor = crDefault;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FSettingParentFont = false;
  TColor FColor = clWindow;
  bool FParentColor = true;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  bool FDragging = false;
  int FHelpContext = 0;
  THelpType FHelpType = htContext;
  AnsiString FHelpKeyword;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  TBasicAction* FAction = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  std::unique_ptr<TControlAccessible> FAccessible;

  TNotifyEvent FOnClick;
  TNotifyEvent FOnDblClick;
  TMouseEvent FOnMouseDown;
  TMouseEvent FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TContextPopupEvent FOnContextPopup;
  TNotifyEvent FOnResize;
  TDragDropEvent FOnDragDrop;
  TDragOverEvent FOnDragOver;
  TEndDockEvent FOnEndDock;
  TEndDragEvent FOnEndDrag;
  TStartDockEvent FOnStartDock;
  TStartDragEvent FOnStartDrag;
};

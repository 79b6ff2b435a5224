/// @file
/// A control with a window of its own: the window is created on first use
/// together with its parents', its messages reach Dispatch through one window
/// procedure, and it lays out its aligned and anchored children.
#pragma once

#include <vector>

#include <brix/vcl/Control.h>

/// What a control's window is created with; CreateParams fills it in and
/// subclasses change what they need.
struct TCreateParams {
  AnsiString Caption;        ///< the window text
  DWORD Style = 0;           ///< WS_* flags
  DWORD ExStyle = 0;         ///< WS_EX_* flags
  int X = 0;                 ///< left, in the parent's client coordinates
  int Y = 0;                 ///< top
  int Width = 0;             ///< outer width
  int Height = 0;            ///< outer height
  HWND WndParent = nullptr;  ///< the parent's window (null for a form)
  void* Param = nullptr;     ///< lpCreateParams
  WNDCLASSA WindowClass;     ///< the class settings (its procedure becomes DefWndProc)
  /// The name the window class is registered under (the control's class name).
  AnsiString WinClassName;
};

/// A control with a window of its own, created on first use (Handle). Its
/// messages reach WndProc and Dispatch through VclWindowProc; it holds
/// child controls and lays them out by Align and Anchors.
class TWinControl : public TControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A control without a window yet.
  explicit TWinControl(TComponent* AOwner);
  /// Destroys the window and frees the child controls first.
  ~TWinControl() override;

  // ---- the window ----
  /// Creates the window (and its parents' windows) when there is none yet.
  /// Raises EInvalidOperation "Control '<Name>' has no parent window" for a
  /// child control without a parent.
  HWND Handle();
  /// Whether the window exists (without creating it).
  bool HandleAllocated() const { return FHandle != nullptr; }
  /// Handle without the result: makes sure the window exists.
  void HandleNeeded();
  /// Destroys the window and creates it again with the current CreateParams.
  void RecreateWnd();
  /// Visible, and every parent visible and showing.
  bool Showing() const { return FShowing; }

  // ---- children ----
  /// The number of child controls.
  int ControlCount() const { return int(FControls.size()); }
  /// The child control at Index, in the order they joined. Asserts a valid
  /// index.
  TControl* Controls(int Index) const;
  /// Adds and removes a child control (TControl::SetParent calls these).
  ///@{
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  ///@}
  /// Whether Control lies inside this one, at any depth.
  bool ContainsControl(const TControl* Control) const;
  /// The topmost visible, enabled non-windowed child whose bounds hold Point
  /// (client coordinates), or null.
  TControl* GraphicControlAt(POINT Point) const;

  /// Lays out the aligned children (and the anchored ones) in the client area.
  void Realign();
  /// A bracket around many changes: Realign waits for the last EnableAlign.
  ///@{
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  ///@}

  /// Keyboard navigation settings a definition may carry; stored, not acted on.
  ///@{
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value) { FTabOrder = Value; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  ///@}
  /// A margin inside the client area that aligned children keep free; a
  /// negative value raises EInvalidOperation.
  ///@{
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  ///@}

  /// Keys while the control has the focus: OnKeyDown and OnKeyUp with the
  /// virtual key and the modifiers held, OnKeyPress with the character a
  /// press typed (after its OnKeyDown). A handler that sets the key to 0
  /// stops it: the default handling (Shift+F10 and the Menu key ask for the
  /// context menu) does not run. A form with KeyPreview sees each key
  /// first, and a key it stops never reaches the control.
  ///@{
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
  ///@}

  // ---- TControl ----
  /// A mouse message over a visible, enabled non-windowed child (or while
  /// one holds this window's capture) goes to that child instead, in its
  /// client coordinates; everything else as TControl::WndProc.
  void WndProc(TMessage& Message) override;
  /// Moves the window along into the new parent's window (or destroys it
  /// when the new parent has none), then shows or hides it to match.
  void SetParent(TWinControl* AParent) override;
  /// Moves the window, which reports the new bounds back (WM_MOVE, WM_SIZE).
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  /// The window's client area once it exists.
  RECT GetClientRect() const override;
  /// Invalidates the whole window (erasing unless csOpaque).
  void Invalidate() override;
  /// UpdateWindow: paints what is invalid now.
  void Update() override;
  /// Invalidates the whole window and paints it before returning; no window:
  /// nothing.
  void Repaint() override;
  /// Hands the message to the window's default procedure (DefWindowProc, or
  /// the native class's procedure for a wrapped native control) and stores its
  /// answer in Result.
  void DefaultHandler(void* Message) override;
  /// The object's children are the child controls; its window is the
  /// control's own (or its parent's before it has one); a top-level
  /// window's extents are its outer rectangle; Focused while the window has
  /// the keyboard focus.
  ///@{
  int GetAccessibleChildCount() const override;
  win::Accessible* GetAccessibleChild(int Index) override;
  HWND GetAccessibleWindow() const override;
  std::optional<RECT> GetAccessibleExtents() const override;
  win::AccessibleStates GetAccessibleStates() const override;
  ///@}

 protected:
  /// Fills in what the window is created with: a child window (WS_CHILD,
  /// WS_CLIPSIBLINGS, WS_CLIPCHILDREN with csAcceptsControls) at the
  /// control's bounds in the parent's window, of a class named after the
  /// control's class. Subclasses change what they need.
  virtual void CreateParams(TCreateParams& Params);
  /// Wraps a native window class: its procedure becomes the default procedure
  /// and its class settings are taken over.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  /// Registers the window class (with VclWindowProc as its procedure) and
  /// creates the window from CreateParams; raises EOSError when the window
  /// system refuses.
  virtual void CreateWnd();
  /// The CreateWindowExA call itself.
  virtual void CreateWindowHandle(const TCreateParams& Params);
  /// Runs before the window goes: the place to read state back from it.
  virtual void DestroyWnd();
  /// The DestroyWindow call itself.
  virtual void DestroyWindowHandle();
  /// Creates this window (the parent's first); children follow in UpdateShowing.
  virtual void CreateHandle();
  /// Destroys the children's windows, then this one (through DestroyWnd).
  void DestroyHandle();
  /// Creates the windows of everything that should be showing now and shows
  /// or hides this window to match Visible.
  virtual void UpdateShowing();
  /// Reads the window's rectangle back into Left, Top, Width and Height.
  void UpdateBounds();
  /// Lays out the children inside Rect (client coordinates).
  virtual void AlignControls(TControl* AControl, RECT& Rect);
  /// Showing changed (nothing in the base).
  virtual void ShowingChanged() {}
  /// Whether the control should be showing now: visible inside a showing parent.
  virtual bool ShouldShow() const;
  /// Makes the window visible or hidden once Showing changed.
  virtual void ShowHandle(bool Show);
  /// The window got WM_DESTROY (by DestroyHandle or by the window system).
  virtual void WindowDestroying() {}

  /// The window follows: shown or hidden, enabled or disabled, repainted;
  /// children take a new font or colour over where they follow the parent.
  ///@{
  void VisibleChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void CursorChanged() override;
  ///@}
  /// Reads the client size and lays the children out once the definition is
  /// read.
  void Loaded() override;

  /// Standard handling (declared in the metaclass): WM_ERASEBKGND fills with
  /// Color and answers 1; WM_SIZE and WM_MOVE read the bounds back (WM_SIZE
  /// also re-aligns the children and fires OnResize); WM_SETCURSOR shows
  /// Cursor over the client area (over a non-windowed child, the child's
  /// Cursor unless it is crDefault); WM_GETMINMAXINFO takes the tracking sizes
  /// that Constraints sets, so a resize by the user keeps within them.
  ///@{
  void WMEraseBkgnd(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMMove(TMessage& Message);
  /// WM_SETFOCUS, WM_KILLFOCUS: the accessible object's focus, and the
  /// forms' activation, are told to the bridges.
  void WMFocusChange(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMGetMinMaxInfo(TMessage& Message);
  ///@}

  /// Fire OnKeyDown, OnKeyUp and OnKeyPress (KeyChar: not named after the
  /// event, which the X headers take as a macro); a subclass overrides them to
  /// act first and calls the base to keep the events.
  ///@{
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyChar(char32_t& Key);
  ///@}
  /// Whether this control (a form with KeyPreview) sees the keys of the
  /// controls inside it first; false here.
  virtual bool PreviewsKeys() const { return false; }
  /// Key messages (declared in the metaclass): the top-level control's
  /// preview, then this control's event, then the default handling unless
  /// the key was stopped.
  ///@{
  void WMKeyDown(TMessage& Message);
  void WMKeyUp(TMessage& Message);
  void WMChar(TMessage& Message);
  ///@}

  /// Paints the visible non-windowed children into DC (this control's paint
  /// context), in the order they joined, each clipped to its bounds; a
  /// control's paint calls it after its own drawing.
  void PaintControls(HDC DC);
  /// WM_PAINT (declared in the metaclass) of a control that does not paint
  /// itself: with visible non-windowed children and the standard default
  /// procedure, BeginPaint (which erases), PaintControls, EndPaint; else the
  /// default handling.
  void WMPaint(TMessage& Message);

  /// Fills the client area of DC with the control's colour.
  void FillBackground(HDC DC);
  /// The procedure DefaultHandler passes messages to.
  WNDPROC DefWndProc() const { return FDefWndProc; }

 private:
  friend LRESULT VclWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void RegisterWindowClass(TCreateParams& Params);
  void MoveWindowIntoParent();
  void AlignChildren(RECT& Rect);
  void AnchorChildren(SIZE Delta);
  void ReadClientSize(bool Anchor);
  bool DoKey(TMessage& Message);
  bool HasVisibleGraphicControls() const;
  TWinControl* KeyPreviewer();

  HWND FHandle = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FShowing = false;
  SIZE FLastClientSize;  ///< the client size the anchored children were last placed for
  int FTabOrder = -1;
  bool FTabStop = false;
  int FBorderWidth = 0;
  TKeyEvent FOnKeyDown;
  TKeyEvent FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
};

/// The procedure every control window class is registered with: it binds a
/// window being created to its control, then turns every message into a
/// TMessage for the control's WndProc (an exception that escapes goes to
/// TApplication::HandleException).
LRESULT VclWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// The control a window belongs to, or null.
TWinControl* FindControl(HWND Handle);

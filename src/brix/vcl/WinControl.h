// A control with a window of its own: the window is created on first use
// together with its parents', its messages reach Dispatch through one window
// procedure, and it lays out its aligned and anchored children.
#pragma once

#include <vector>

#include <brix/vcl/Control.h>

struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASSA WindowClass;
  // The name the window class is registered under (the control's class name).
  AnsiString WinClassName;
};

class TWinControl : public TControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TWinControl(TComponent* AOwner);
  // Destroys the window and the children first.
  ~TWinControl() override;

  // ---- the window ----
  // Creates the window (and its parents' windows) when there is none yet.
  // Raises EInvalidOperation "Control '<Name>' has no parent window" for a
  // child control without a parent.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window and creates it again with the current CreateParams.
  void RecreateWnd();
  // Visible, and every parent visible and showing.
  bool Showing() const { return FShowing; }

  // ---- children ----
  int ControlCount() const { return int(FControls.size()); }
  // Asserts a valid index.
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* Control) const;

  // Lays out the aligned children (and the anchored ones) in the client area.
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int Value) { FTabOrder = Value; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

  // ---- TControl ----
  void SetParent(TWinControl* AParent) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  RECT GetClientRect() const override;
  void Invalidate() override;
  // UpdateWindow: paints what is invalid now.
  void Update() override;
  // Invalidates the whole window and paints it before returning; no window:
  // nothing.
  void Repaint() override;
  // Hands the message to the window's default procedure (DefWindowProc, or
  // the native class's procedure for a wrapped native control) and stores its
  // answer in Result.
  void DefaultHandler(void* Message) override;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Wraps a native window class: its procedure becomes the default procedure
  // and its class settings are taken over.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  // Runs before the window goes: the place to read state back from it.
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  // Creates this window (the parent's first); children follow in UpdateShowing.
  virtual void CreateHandle();
  // Destroys the children's windows, then this one (through DestroyWnd).
  void DestroyHandle();
  // Creates the windows of everything that should be showing now and shows
  // or hides this window to match Visible.
  virtual void UpdateShowing();
  // Reads the window's rectangle back into Left, Top, Width and Height.
  void UpdateBounds();
  // Lays out the children inside Rect (client coordinates).
  virtual void AlignControls(TControl* AControl, RECT& Rect);
  virtual void ShowingChanged() {}
  // Whether the control should be showing now: visible inside a showing parent.
  virtual bool ShouldShow() const;
  // Makes the window visible or hidden once Showing changed.
  virtual void ShowHandle(bool Show);
  // The window got WM_DESTROY (by DestroyHandle or by the window system).
  virtual void WindowDestroying() {}

  void VisibleChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  void CursorChanged() override;
  void Loaded() override;

  // Standard handling (declared in the metaclass).
  void WMEraseBkgnd(TMessage& Message);  // fills with Color, answers 1
  void WMSize(TMessage& Message);
  void WMMove(TMessage& Message);
  void WMSetCursor(TMessage& Message);

  // Fills the client area of DC with the control's colour.
  void FillBackground(HDC DC);
  WNDPROC DefWndProc() const { return FDefWndProc; }

 private:
  friend LRESULT VclWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void RegisterWindowClass(TCreateParams& Params);
  void MoveWindowIntoParent();
  void AlignChildren(RECT& Rect);
  void AnchorChildren(SIZE Delta);
  void ReadClientSize(bool Anchor);

  HWND FHandle = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;
  int FAlignLevel = 0;
  bool FAligning = false;
  bool FShowing = false;
  SIZE FLastClientSize;  // the client size the anchored children were last placed for
  int FTabOrder = -1;
  bool FTabStop = false;
  int FBorderWidth = 0;
};

// The procedure every control window class is registered with.
LRESULT VclWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The control a window belongs to, or null.
TWinControl* FindControl(HWND Handle);

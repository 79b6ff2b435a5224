/// @file
/// Top-level windows. A form class with a stored definition reads it when it
/// is constructed; the first form the application creates is its main form,
/// and closing the main form ends the message loop.
#pragma once

#include <memory>

#include <brix/vcl/Icon.h>
#include <brix/vcl/WinControl.h>

/// A stored definition that a form class needs is missing.
class EResNotFound : public Exception {
  using Exception::Exception;
};

/// Where a form is placed when it is first shown: where it was designed
/// (poDesigned, and the default positions), centred on the screen, or
/// centred on the main form.
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
};
/// How a form's window is shown.
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
/// The frame of a form's window: none, fixed, sizeable, dialog or tool window.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
/// A button of the title bar, and the set of them.
///@{
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
///@}

/// Names of the enumerations above, for published properties.
///@{
const TEnumInfo& PositionInfo();
const TEnumInfo& WindowStateInfo();
const TEnumInfo& FormBorderStyleInfo();
const TEnumInfo& BorderIconInfo();
///@}

/// A top-level window with a caption, a frame and an icon, which holds the
/// controls of one window definition. Programs derive their windows from
/// TForm.
class TCustomForm : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A form without a stored definition. A form class with one reads it from
  /// its own constructor with ReadDefinition (C++ runs the derived class's
  /// members only after this constructor, so it cannot be read here).
  explicit TCustomForm(TComponent* AOwner);
  /// The constructor that never reads a definition.
  TCustomForm(TComponent* AOwner, int Dummy);
  /// Frees the icon; the inherited destructors free the window and the
  /// controls.
  ~TCustomForm() override;

  /// The title bar text.
  ///@{
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  ///@}
  /// Where the form goes when it is first shown.
  ///@{
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  ///@}
  /// Normal, minimised or maximised: the window's state while it is shown,
  /// else the state it will be shown in.
  ///@{
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  ///@}
  /// The frame (bsSizeable by default); a change re-creates the window.
  ///@{
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  ///@}
  /// The title bar buttons; a change re-creates the window.
  ///@{
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  ///@}
  /// The form's own icon; empty: the window shows the application icon.
  ///@{
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value);
  ///@}
  /// Values of the designer a definition carries; stored, not acted on.
  ///@{
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  ///@}

  /// Whether the form sees the keys of the control with the focus first
  /// (OnKeyDown, OnKeyUp, OnKeyPress); a key its handler sets to 0 does not
  /// reach the control. False by default.
  ///@{
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  ///@}

  /// The outer size follows from the client size and the frame.
  ///@{
  RECT GetClientRect() const override;
  POINT ClientOrigin() const override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;
  ///@}

  /// The accessible object: a frame (a dialog for bsDialog) named by the
  /// caption, Active while it is the active window (the window of the
  /// focus; with no focus anywhere, the topmost shown window), Focused
  /// while active with no child holding the focus.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override;
  AnsiString GetAccessibleName() const override { return FCaption; }
  win::AccessibleStates GetAccessibleStates() const override;
  ///@}
  /// Whether the bridges were last told the form is active.
  bool AccessibleActiveTold() const { return FAccessibleActive; }

  /// Closes the form: the main form ends the application's message loop,
  /// any other form is hidden.
  void Close();

  /// Kept for programs that set them; they are not published and the form
  /// does not fire them yet.
  ///@{
  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
  ///@}

 protected:
  /// Reads the definition stored for Class (the constructing class) into this
  /// form; raises EResNotFound "Resource <CLASSNAME> not found" when there is
  /// none. Does nothing when Class is not the form's own class, so that only
  /// the most derived constructor reads.
  void ReadDefinition(const TMetaClass* Class);

  /// A top-level window with the frame and buttons the properties ask for.
  void CreateParams(TCreateParams& Params) override;
  /// Creates the window and gives it the form's icon.
  void CreateWnd() override;
  /// The bridges hear of the form's activation.
  void ShowingChanged() override;
  /// A form without a parent shows whenever it is Visible.
  bool ShouldShow() const override;
  /// Places the form on its first show (Position), then shows it in its
  /// WindowState.
  void ShowHandle(bool Show) override;
  /// The window system asks WM_GETMINMAXINFO again: new limits reach the
  /// window manager at once.
  void ConstraintsChanged() override;
  /// Marks the window's end as the form's own doing (see WMDestroy).
  void DestroyWindowHandle() override;
  /// KeyPreview.
  bool PreviewsKeys() const override { return FKeyPreview; }

  /// WM_CLOSE: Close.
  void WMClose(TMessage& Message);
  /// WM_DESTROY: a main form whose window goes without its asking (another
  /// program destroyed it) ends the application, as closing it does.
  void WMDestroy(TMessage& Message);

 private:
  void PlaceOnFirstShow();
  int ShowCommand() const;
  DWORD WindowStyle(DWORD& ExStyle) const;
  RECT FrameInsets() const;
  void ApplyIcon();

  AnsiString FCaption;
  TPosition FPosition = poDesigned;
  TWindowState FWindowState = wsNormal;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  std::unique_ptr<TIcon> FIcon;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FOldCreateOrder = false;
  bool FKeyPreview = false;
  bool FPlaced = false;
  bool FDestroyingHandle = false;
  bool FAccessibleActive = false;
  friend void UpdateAccessibleActivation();
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
};

/// The class program windows derive from: a TCustomForm that publishes its
/// properties. A derived form with a stored definition calls ReadDefinition
/// in its constructor.
class TForm : public TCustomForm {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// See TCustomForm's constructors.
  ///@{
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy) {}
  ///@}
};

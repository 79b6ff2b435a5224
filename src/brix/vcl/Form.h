// Top-level windows. A form class with a stored definition reads it when it
// is constructed; the first form the application creates is its main form,
// and closing the main form ends the message loop.
#pragma once

#include <brix/vcl/WinControl.h>

class TIcon;

// A stored definition that a form class needs is missing.
class EResNotFound : public Exception {
  using Exception::Exception;
};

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
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

const TEnumInfo& PositionInfo();
const TEnumInfo& WindowStateInfo();
const TEnumInfo& FormBorderStyleInfo();
const TEnumInfo& BorderIconInfo();

class TCustomForm : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // A form without a stored definition. A form class with one reads it from
  // its own constructor with ReadDefinition (C++ runs the derived class's
  // members only after this constructor, so it cannot be read here).
  explicit TCustomForm(TComponent* AOwner);
  // The constructor that never reads a definition.
  TCustomForm(TComponent* AOwner, int Dummy);
  ~TCustomForm() override;

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  // The form's own icon; empty: the window shows the application icon.
  TIcon* Icon() const { return FIcon; }
  void SetIcon(TIcon* Value);
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int Value) { FTextHeight = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }

  // The outer size follows from the client size and the frame.
  RECT GetClientRect() const override;
  POINT ClientOrigin() const override;
  void SetClientWidth(int Value) override;
  void SetClientHeight(int Value) override;

  // Closes the form: the main form ends the application's message loop,
  // any other form is hidden.
  void Close();

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }

 protected:
  // Reads the definition stored for Class (the constructing class) into this
  // form; raises EResNotFound "Resource <CLASSNAME> not found" when there is
  // none. Does nothing when Class is not the form's own class, so that only
  // the most derived constructor reads.
  void ReadDefinition(const TMetaClass* Class);

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  bool ShouldShow() const override;
  // Places the form on its first show (Position), then shows it in its
  // WindowState.
  void ShowHandle(bool Show) override;

  void WMClose(TMessage& Message);
  void WMGetMinMaxInfo(TMessage& Message);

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
  TIcon* FIcon;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FOldCreateOrder = false;
  bool FPlaced = false;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
};

class TForm : public TCustomForm {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy) {}
};

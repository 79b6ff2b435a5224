/// @file
/// The small window a hint shows in: the text on the hint colour inside a
/// one-pixel frame, above everything, never taking the focus or the pointer.
#pragma once

#include <brix/vcl/CustomControl.h>

/// The window the application shows hints in (see TApplication::HintWindow);
/// a program may change its Color and Font. It is a tooltip window: it never
/// becomes active, and clicks go through it to the window beneath.
class THintWindow : public TCustomControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A hidden hint window in Application->HintColor() with the info text colour.
  explicit THintWindow(TComponent* AOwner);

  /// The size the window needs for AHint at (0, 0): the text broken at line
  /// breaks and wrapped at MaxWidth, plus the frame and a small margin.
  /// AData is for classes that draw more than text; the base ignores it.
  virtual RECT CalcHintRect(int MaxWidth, const AnsiString& AHint, void* AData);
  /// Shows AHint in Rect (screen coordinates) without taking the focus. Its
  /// owner is the window under the pointer. Raises EOSError where the display
  /// cannot show tooltips (see win::SupportsTooltipWindows).
  virtual void ActivateHint(const RECT& Rect, const AnsiString& AHint);
  /// Hides the window.
  void HideHint();
  /// Whether the window is on screen.
  bool Shown() const;
  /// The text shown last.
  const AnsiString& Caption() const { return FCaption; }
  /// The accessible object: a tool tip named by the text shown last.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override { return win::AccessibleRole::ToolTip; }
  AnsiString GetAccessibleName() const override { return FCaption; }
  ///@}

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

 private:
  void FollowOwner();

  AnsiString FCaption;
  HWND FOwnerWnd = nullptr;
};

/// Where a hint of Size goes for the pointer at Cursor (screen coordinates):
/// CursorHeight below it, moved to lie wholly on a screen of size Screen
/// (above the pointer when there is no room below).
RECT PlaceHint(POINT Cursor, SIZE Size, int CursorHeight, SIZE Screen);

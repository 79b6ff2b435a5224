/// @file
/// A windowed control that draws itself: Paint draws on Canvas, which holds
/// the paint's device context during a paint message and a device context of
/// the whole window at any other time.
#pragma once

#include <memory>

#include <brix/vcl/Canvas.h>
#include <brix/vcl/WinControl.h>

class TControlCanvas;

/// The base of windowed controls that draw themselves: override Paint and
/// draw on Canvas. The status bar is one.
class TCustomControl : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A control with a canvas of its own, no window yet.
  explicit TCustomControl(TComponent* AOwner);
  /// Frees the canvas (releasing any context it holds).
  ~TCustomControl() override;

  /// What Paint draws on: the paint's context inside WM_PAINT, a context of
  /// the whole window (made on first use) at any other time.
  TCanvas* Canvas() const;

 protected:
  /// Draws the control on Canvas. The base draws nothing.
  virtual void Paint();
  /// Puts DC on Canvas, calls Paint and takes DC off again.
  virtual void PaintWindow(HDC DC);
  /// Release the canvas's window context before the window goes.
  ///@{
  void DestroyWnd() override;
  void WindowDestroying() override;
  ///@}

  /// BeginPaint, PaintWindow, EndPaint (with a context in WParam: PaintWindow
  /// on it).
  void WMPaint(TMessage& Message);

 private:
  std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that draws itself: Paint draws on Canvas, which holds
// the paint's device context during a paint message and a device context of
// the whole window at any other time.
#pragma once

#include <brix/vcl/WinControl.h>

class TCanvas;
class TControlCanvas;

class TCustomControl : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  TCanvas* Canvas() const;

 protected:
  // Draws the control on Canvas. The base draws nothing.
  virtual void Paint();
  // Puts DC on Canvas, calls Paint and takes DC off again.
  virtual void PaintWindow(HDC DC);
  void DestroyWnd() override;
  void WindowDestroying() override;

  // BeginPaint, PaintWindow, EndPaint.
  void WMPaint(TMessage& Message);

 private:
  TControlCanvas* FCanvas;
};

/// @file
/// A control without a window of its own: it draws into its parent's window
/// at its place, when the parent paints, and the parent hands it the mouse
/// messages its window receives over it.
#pragma once

#include <memory>

#include <brix/vcl/Control.h>

class TCanvas;
class TControlCanvas;

/// The base of non-windowed controls (a label): override Paint and draw on
/// Canvas, in client coordinates of the control. The parent paints its
/// visible non-windowed children after its own drawing, in the order they
/// joined it, each clipped to its bounds, and passes the mouse messages over
/// a visible, enabled one to it (in its client coordinates), so the mouse
/// events, OnClick and hints work as on a windowed control. Such a control
/// never has the focus and gets no keys.
class TGraphicControl : public TControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A control with a canvas of its own, in no parent yet.
  explicit TGraphicControl(TComponent* AOwner);
  /// Frees the canvas (releasing any context it holds).
  ~TGraphicControl() override;

  /// What Paint draws on: (0, 0) is the control's top-left corner and
  /// nothing is drawn outside its bounds. Inside the parent's paint it
  /// draws into that paint; at any other time through a context of the
  /// parent's window, made on first use (a control without a parent has
  /// none: drawing raises EInvalidOperation).
  TCanvas* Canvas() const;

  /// The right button's release goes to the parent window's default
  /// handling (at the parent's coordinates), which asks for the context
  /// menu; other messages have none.
  void DefaultHandler(void* Message) override;

 protected:
  /// Draws the control on Canvas. The base draws nothing.
  virtual void Paint();
  /// Shown or hidden: the parent repaints the control's place (with the
  /// erase step, so a hidden control leaves the parent's background).
  void VisibleChanged() override;

 private:
  friend class TWinControl;
  /// Paints the control into the parent's paint context ParentDC.
  void PaintIn(HDC ParentDC);

  std::unique_ptr<TControlCanvas> FCanvas;
};

/// @file
/// The canvas of a control. Outside a paint message it draws through a device
/// context of the control's whole window (a non-windowed control: of its
/// parent's window, at the control's place and clipped to it), fetched on
/// first use and released by FreeHandle (the application releases all of
/// them after each message, which presents what was drawn).
#pragma once

#include <memory>

#include <brix/vcl/Canvas.h>
#include <brix/windows/WinUser.h>

class TControl;

/// The canvas of a control (TCustomControl::Canvas, TGraphicControl::Canvas).
class TControlCanvas : public TCanvas {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A canvas of no control yet.
  TControlCanvas() = default;
  /// Releases the window's device context, if the canvas holds one.
  ~TControlCanvas() override;

  /// The control the canvas draws on: a windowed control's window, or a
  /// non-windowed control's place in its parent's window. Setting another one
  /// releases the context held for the old one.
  ///@{
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  ///@}
  /// Releases the window's device context, if the canvas holds one.
  void FreeHandle();

 protected:
  /// Creates the control's window (a non-windowed control: its parent's)
  /// and its parents' when needed, then takes a device context of it; for a
  /// non-windowed control the canvas draws through a context of that one
  /// with (0, 0) at the control's top-left corner, clipped to its bounds. A
  /// non-windowed control without a parent gets none. Raises
  /// EOutOfResources "Error creating window device context" when the window
  /// system gives none.
  void CreateHandle() override;

 private:
  TControl* FControl = nullptr;
  HDC FWindowDC = nullptr;
  HWND FWindowHandle = nullptr;
  std::unique_ptr<gfx::DeviceContext> FPlaceDC;  ///< a non-windowed control's place in FWindowDC
};

/// Lends a paint's device context to a control's canvas for one scope: a
/// window context the canvas still holds from drawing outside a paint is
/// released first, and the canvas lets DC go when the scope ends, also when
/// the paint raises.
class TCanvasPaintScope {
 public:
  TCanvasPaintScope(TControlCanvas* Canvas, HDC DC) : FCanvas(Canvas) {
    Canvas->FreeHandle();
    Canvas->SetHandle(DC);
  }
  ~TCanvasPaintScope() { FCanvas->SetHandle(nullptr); }
  TCanvasPaintScope(const TCanvasPaintScope&) = delete;
  TCanvasPaintScope& operator=(const TCanvasPaintScope&) = delete;

 private:
  TControlCanvas* FCanvas;
};

/// A context that draws into Parent's target at Bounds (logical coordinates
/// of Parent), with (0, 0) at Bounds' top-left corner and clipped to both
/// Parent's clip and Bounds; its text and background state are the defaults.
gfx::DeviceContext PlaceContext(HDC Parent, const RECT& Bounds);

/// Releases the window device contexts every control canvas holds.
void FreeDeviceContexts();

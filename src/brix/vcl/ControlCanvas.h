/// @file
/// The canvas of a windowed control. Outside a paint message it draws through
/// a device context of the control's whole window, fetched on first use and
/// released by FreeHandle (the application releases all of them after each
/// message, which presents what was drawn).
#pragma once

#include <brix/vcl/Canvas.h>
#include <brix/windows/WinUser.h>

class TWinControl;

/// The canvas of a windowed control (TCustomControl::Canvas).
class TControlCanvas : public TCanvas {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A canvas of no control yet.
  TControlCanvas() = default;
  /// Releases the window's device context, if the canvas holds one.
  ~TControlCanvas() override;

  /// The control whose window the canvas draws on; setting another one
  /// releases the context held for the old one.
  ///@{
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* Value);
  ///@}
  /// Releases the window's device context, if the canvas holds one.
  void FreeHandle();

 protected:
  /// Creates the control's window (and its parents') when needed, then takes
  /// a device context of it. Raises EOutOfResources "Error creating window
  /// device context" when the window system gives none.
  void CreateHandle() override;

 private:
  TWinControl* FControl = nullptr;
  HDC FWindowDC = nullptr;
  HWND FWindowHandle = nullptr;
};

/// Releases the window device contexts every control canvas holds.
void FreeDeviceContexts();

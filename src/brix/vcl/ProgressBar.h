/// @file
/// The standard progress bar: a control around the native progress window.
/// Before the window exists Position is a plain stored value, kept exactly as
/// written; once it exists the window holds (and clamps) the position, which
/// is read back into the stored value before the window is destroyed.
#pragma once

#include <brix/vcl/WinControl.h>

/// Which way a progress bar fills.
enum TProgressBarOrientation { pbHorizontal, pbVertical };

/// Names of TProgressBarOrientation, for the published Orientation property.
const TEnumInfo& ProgressBarOrientationInfo();

/// A bar that shows how far a task has got, between Min and Max, drawn by
/// the native progress window (ProgressWindow.h).
class TProgressBar : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Min 0, Max 100, Position 0, Step 10, 150 x SM_CYVSCROLL pixels.
  explicit TProgressBar(TComponent* AOwner);

  /// The range of Position. The setters raise EInvalidOperation
  /// "TProgressBar property out of range" when Max would fall below Min.
  ///@{
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  void SetMin(int Value);
  void SetMax(int Value);
  ///@}
  /// The window's position once it exists, else the stored value.
  int Position();
  /// To the window (PBM_SETPOS) once it exists, else stored unchanged.
  void SetPosition(int Value);
  /// How far StepIt advances.
  ///@{
  int Step() const { return FStep; }
  void SetStep(int Value);
  ///@}
  /// Horizontal or vertical; the setter re-creates the window.
  ///@{
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);
  ///@}
  /// A continuous bar instead of segments; the setter re-creates the window.
  ///@{
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);
  ///@}

  /// The native window's own step and delta operations (need the window).
  /// StepIt wraps to Min past Max.
  ///@{
  void StepIt();
  void StepBy(int Delta);
  ///@}

 protected:
  /// The accessible object: a progress bar whose value is Position between
  /// Min and Max.
  ///@{
  win::AccessibleRole GetAccessibleRole() const override {
    return win::AccessibleRole::ProgressBar;
  }
  std::optional<win::AccessibleValue> GetAccessibleValue() const override;
  ///@}

 protected:
  /// A child window of the native progress class.
  void CreateParams(TCreateParams& Params) override;
  /// Passes range, step and then the stored position, in that order.
  void CreateWnd() override;
  /// Reads the position back before the window goes.
  void DestroyWnd() override;

 private:
  void SetParams(int AMin, int AMax);

  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

// The standard progress bar: a control around the native progress window.
// Before the window exists Position is a plain stored value, kept exactly as
// written; once it exists the window holds (and clamps) the position, which
// is read back into the stored value before the window is destroyed.
#pragma once

#include <brix/vcl/WinControl.h>

enum TProgressBarOrientation { pbHorizontal, pbVertical };

const TEnumInfo& ProgressBarOrientationInfo();

class TProgressBar : public TWinControl {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // Min 0, Max 100, Position 0, Step 10, 150 x SM_CYVSCROLL pixels.
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  // Raise EInvalidOperation "TProgressBar property out of range" when Max
  // would fall below Min.
  void SetMin(int Value);
  void SetMax(int Value);
  // The window's position once it exists, else the stored value.
  int Position();
  // To the window (PBM_SETPOS) once it exists, else stored unchanged.
  void SetPosition(int Value);
  int Step() const { return FStep; }
  void SetStep(int Value);
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation Value);  // re-creates the window
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value);  // re-creates the window

  // The native window's own step and delta operations (need the window).
  void StepIt();
  void StepBy(int Delta);

 protected:
  void CreateParams(TCreateParams& Params) override;
  // Passes range, step and then the stored position, in that order.
  void CreateWnd() override;
  // Reads the position back before the window goes.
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

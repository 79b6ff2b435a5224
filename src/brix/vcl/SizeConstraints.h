/// @file
/// Size limits of a control (0: no limit): Width and Height stay within them
/// and a form tells the window system about them.
#pragma once

#include <brix/classes/Persistent.h>

class TControl;

/// The smallest and largest size a control may take (TControl::Constraints).
class TSizeConstraints : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// No limits, for Control (which owns the object).
  explicit TSizeConstraints(TControl* Control);

  /// The limits; 0 is none. A change applies them to the control at once.
  ///@{
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  ///@}
  /// Negative values raise EInvalidOperation; a minimum above the maximum
  /// raises the maximum, a maximum below the minimum lowers the minimum.
  ///@{
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);
  ///@}

  /// A size limited by the constraints.
  ///@{
  int ConstrainWidth(int Width) const;
  int ConstrainHeight(int Height) const;
  ///@}

  /// Copies the four limits from other constraints.
  void Assign(TPersistent* Source) override;
  /// The control.
  TPersistent* GetOwner() override;

 private:
  void Changed();

  TControl* FControl;
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};

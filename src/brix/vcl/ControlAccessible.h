/// @file
/// The accessible object of a control: what assistive technology reads of
/// it, asked of the control itself (TControl::GetAccessible...).
#pragma once

#include <brix/windows/Accessible.h>

class TControl;

/// A control's object in the accessible tree (TControl::Accessible makes
/// it). Every answer comes from the control's GetAccessible... functions;
/// the parent is the parent control's object, or none for a top-level one.
class TControlAccessible : public win::Accessible {
 public:
  explicit TControlAccessible(TControl& Control) : FControl(Control) {}

  /// The control it speaks for.
  TControl& Control() const { return FControl; }

  win::AccessibleRole Role() const override;
  std::string Name() const override;
  bool HasText() const override;
  std::string Text() const override;
  win::Accessible* Parent() const override;
  int ChildCount() const override;
  win::Accessible* Child(int index) const override;
  win::AccessibleStates States() const override;
  std::optional<win::AccessibleValue> Value() const override;
  std::optional<RECT> Extents() const override;
  HWND Window() const override;

 private:
  TControl& FControl;
};

/// The states every control shares: Visible, Showing and Enabled as the
/// control and its parents are.
win::AccessibleStates ControlStates(const TControl& Control);

/// Tells the bridges of each form that became the active window
/// (Activated) or stopped being it (Deactivated) since the last call; the
/// forms call it when they show or hide, the controls when the focus moves.
/// Nothing while no bridge listens.
void UpdateAccessibleActivation();

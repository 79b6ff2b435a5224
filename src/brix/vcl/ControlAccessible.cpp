/*
 * Answers the queries of assistive technology by passing them to the control, so nothing is cached
 * here and an answer holds for the moment of the call. The tree is climbed through the parent
 * control's object, which Accessible() makes on demand, and descended by child index.
 * ControlStates works out the shared state bits from the control, its chain of parents and its
 * window.
 */
#include <brix/vcl/ControlAccessible.h>

#include <brix/vcl/Control.h>
#include <brix/vcl/WinControl.h>

win::AccessibleRole TControlAccessible::Role() const { return FControl.GetAccessibleRole(); }

std::string TControlAccessible::Name() const { return FControl.GetAccessibleName(); }

bool TControlAccessible::HasText() const { return FControl.GetAccessibleText().has_value(); }

std::string TControlAccessible::Text() const {
  // A missing text reads as an empty string, so HasText is what tells it from a text that is
  // empty.
  return FControl.GetAccessibleText().value_or(std::string());
}

win::Accessible* TControlAccessible::Parent() const {
  return FControl.Parent() ? FControl.Parent()->Accessible() : nullptr;
}

int TControlAccessible::ChildCount() const { return FControl.GetAccessibleChildCount(); }

win::Accessible* TControlAccessible::Child(int index) const {
  // With 3 children, -1 and 3 give null, and GetAccessibleChild is asked for 0 to 2 only.
  if (index < 0 || index >= ChildCount()) return nullptr;
  return FControl.GetAccessibleChild(index);
}

win::AccessibleStates TControlAccessible::States() const { return FControl.GetAccessibleStates(); }

std::optional<win::AccessibleValue> TControlAccessible::Value() const {
  return FControl.GetAccessibleValue();
}

std::optional<RECT> TControlAccessible::Extents() const { return FControl.GetAccessibleExtents(); }

HWND TControlAccessible::Window() const { return FControl.GetAccessibleWindow(); }

win::AccessibleStates ControlStates(const TControl& Control) {
  using namespace win::AccessibleState;
  win::AccessibleStates states = 0;
  HWND window = Control.GetAccessibleWindow();
  // A top-level window (a hint, a menu) may be shown and hidden by its
  // window alone.
  bool visible = Control.Parent() || !window ? Control.Visible() : bool(IsWindowVisible(window));
  bool showing = visible;
  bool enabled = Control.Enabled();
  // A hidden or disabled ancestor clears Showing or Enabled but leaves Visible alone: a visible
  // control on a hidden panel reports Visible without Showing.
  for (const TWinControl* p = Control.Parent(); p; p = p->Parent()) {
    showing = showing && p->Visible();
    enabled = enabled && p->Enabled();
  }
  // A control shows while its window does.
  showing = showing && window && IsWindowVisible(window);
  if (visible) states |= Visible;
  if (showing) states |= Showing;
  if (enabled) states |= Enabled;
  return states;
}

/*
 * Holds the size limits of a control, where 0 means no limit, and clamps sizes to them. A setter
 * rejects a negative value, stores its limit, moves the opposite one if the two would cross, and
 * then tells the control through Changed. A maximum that is set is therefore not below its
 * minimum, so the order of the two clamping steps cannot make them conflict.
 */
#include <brix/vcl/SizeConstraints.h>

#include <algorithm>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Control.h>

const TMetaClass* TSizeConstraints::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TSizeConstraints, TPersistent>("TSizeConstraints")
          .Integer("MaxHeight", &TSizeConstraints::FMaxHeight, &TSizeConstraints::SetMaxHeight)
          .Default(0)
          .Integer("MaxWidth", &TSizeConstraints::FMaxWidth, &TSizeConstraints::SetMaxWidth)
          .Default(0)
          .Integer("MinHeight", &TSizeConstraints::FMinHeight, &TSizeConstraints::SetMinHeight)
          .Default(0)
          .Integer("MinWidth", &TSizeConstraints::FMinWidth, &TSizeConstraints::SetMinWidth)
          .Default(0);
  return &Meta;
}

TSizeConstraints::TSizeConstraints(TControl* Control) : FControl(Control) {}

namespace {

void CheckLimit(const char* Name, int Value) {
  if (Value < 0) throw EInvalidOperation(Format("%s must not be negative (%d)", Name, Value));
}

}  // namespace

void TSizeConstraints::SetMinWidth(int Value) {
  // Checked before anything is stored, so a rejected value leaves the limits as they were.
  CheckLimit("MinWidth", Value);
  FMinWidth = Value;
  // A maximum of 0 stays unlimited; with a maximum of 100, a minimum of 150 raises it to 150.
  if (FMaxWidth > 0 && FMaxWidth < Value) FMaxWidth = Value;
  Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
  CheckLimit("MinHeight", Value);
  FMinHeight = Value;
  if (FMaxHeight > 0 && FMaxHeight < Value) FMaxHeight = Value;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  CheckLimit("MaxWidth", Value);
  FMaxWidth = Value;
  if (Value > 0 && FMinWidth > Value) FMinWidth = Value;
  Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
  CheckLimit("MaxHeight", Value);
  FMaxHeight = Value;
  if (Value > 0 && FMinHeight > Value) FMinHeight = Value;
  Changed();
}

int TSizeConstraints::ConstrainWidth(int Width) const {
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  return std::max(Width, FMinWidth);
}

int TSizeConstraints::ConstrainHeight(int Height) const {
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
  return std::max(Height, FMinHeight);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TSizeConstraints*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  // Copied past the setters, so no limit adjusts another halfway and the control is told once,
  // with all four in place.
  FMinWidth = other->FMinWidth;
  FMinHeight = other->FMinHeight;
  FMaxWidth = other->FMaxWidth;
  FMaxHeight = other->FMaxHeight;
  Changed();
}

TPersistent* TSizeConstraints::GetOwner() { return FControl; }

void TSizeConstraints::Changed() {
  if (FControl) FControl->ConstraintsChanged();
}

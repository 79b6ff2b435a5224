/*
 * Keeps a native progress window in step with the control's fields. Range and step live in the
 * fields and are also sent to the window when there is one, while the position has a single home
 * at a time: the window if it exists, FPosition if not. CreateWnd and DestroyWnd move it across,
 * which lets it survive the new window that a change of Orientation or Smooth calls for.
 */
#include <brix/vcl/ProgressBar.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/ProgressWindow.h>

const TEnumInfo& ProgressBarOrientationInfo() {
  static const TEnumInfo info{"TProgressBarOrientation", {"pbHorizontal", "pbVertical"}};
  return info;
}

const TMetaClass* TProgressBar::StaticClass() {
  using P = TProgressBar;
  static const TMetaClass Meta =
      TMetaClassBuilder<TProgressBar, TWinControl>("TProgressBar")
          .Publish({"Align", "Anchors", "BorderWidth", "Constraints", "DragCursor", "DragKind",
                    "DragMode", "Enabled"})
          .Integer("Min", &P::FMin, &P::SetMin)
          .Default(0)
          .Integer("Max", &P::FMax, &P::SetMax)
          .Default(100)
          .Enum("Orientation", &P::FOrientation, &P::SetOrientation, ProgressBarOrientationInfo())
          .Default(pbHorizontal)
          .Publish({"ParentShowHint"})
          .Integer("Position", &P::Position, &P::SetPosition)
          .Default(0)
          .Boolean("Smooth", &P::FSmooth, &P::SetSmooth)
          .Default(false)
          .Integer("Step", &P::FStep, &P::SetStep)
          .Default(10)
          .Publish({"ShowHint", "TabOrder", "TabStop", "Visible", "OnContextPopup", "OnDragDrop",
                    "OnDragOver", "OnEndDock", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                    "OnMouseUp", "OnStartDock", "OnStartDrag"});
  return &Meta;
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBoundsFields(Left(), Top(), 150, GetSystemMetrics(SM_CYVSCROLL));
}

// ---- range, position, step ----

void TProgressBar::SetParams(int AMin, int AMax) {
  // Checked before anything is stored, so a refused change keeps the old range; equal ends are
  // allowed. The order of calls matters when moving a range: from 0..100 to 200..300, SetMin(200)
  // raises because 100 < 200, so SetMax(300) has to come first.
  if (AMax < AMin) throw EInvalidOperation(Format("%s property out of range", ClassName().c_str()));
  FMin = AMin;
  FMax = AMax;
  // The 32-bit message carries both ends as full ints; PBM_SETRANGE would cut them to 16 bits.
  if (HandleAllocated()) SendMessageA(Handle(), PBM_SETRANGE32, WPARAM(AMin), LPARAM(AMax));
  NotifyAccessible(win::AccessibleEvent::ValueChanged);
}

void TProgressBar::SetMin(int Value) { SetParams(Value, FMax); }
void TProgressBar::SetMax(int Value) { SetParams(FMin, Value); }

int TProgressBar::Position() {
  if (HandleAllocated()) return int(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
  return FPosition;
}

void TProgressBar::SetPosition(int Value) {
  if (HandleAllocated()) {
    // FPosition is left alone here and is out of date until DestroyWnd refreshes it, so read the
    // value through Position().
    SendMessageA(Handle(), PBM_SETPOS, WPARAM(Value), 0);
  } else {
    FPosition = Value;
  }
  NotifyAccessible(win::AccessibleEvent::ValueChanged);
}

void TProgressBar::SetStep(int Value) {
  FStep = Value;
  if (HandleAllocated()) SendMessageA(Handle(), PBM_SETSTEP, WPARAM(Value), 0);
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  // The direction is a style bit that CreateParams sets, so it takes effect only in a new window.
  RecreateWnd();
}

void TProgressBar::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  RecreateWnd();
}

void TProgressBar::StepIt() {
  SendMessageA(Handle(), PBM_STEPIT, 0, 0);
  NotifyAccessible(win::AccessibleEvent::ValueChanged);
}

void TProgressBar::StepBy(int Delta) {
  SendMessageA(Handle(), PBM_DELTAPOS, WPARAM(Delta), 0);
  NotifyAccessible(win::AccessibleEvent::ValueChanged);
}

std::optional<win::AccessibleValue> TProgressBar::GetAccessibleValue() const {
  // Position() is not const because it may send a message, but it changes no field.
  int position = const_cast<TProgressBar*>(this)->Position();
  return win::AccessibleValue{double(FMin), double(FMax), double(position)};
}

// ---- the native window ----

void TProgressBar::CreateParams(TCreateParams& Params) {
  // The window class has to be registered before a window of it can be made.
  RegisterProgressWindowClass();
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASSA);
  if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
  if (FSmooth) Params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  // The range goes before the position because the window clamps to the range it has: with Max 200
  // and a stored 150, a new window still at its default 0..100 would cut the position to 100.
  SendMessageA(Handle(), PBM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
  SendMessageA(Handle(), PBM_SETSTEP, WPARAM(FStep), 0);
  SetPosition(FPosition);
}

void TProgressBar::DestroyWnd() {
  // Has to happen while the handle is still valid. If 20 was stored and the window has since moved
  // to 60, the next window would otherwise start at 20 again.
  FPosition = int(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
  TWinControl::DestroyWnd();
}

#include <brix/vcl/ProgressBar.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/ProgressWindow.h>
#include <brix/vcl/SizeConstraints.h>

const TEnumInfo& ProgressBarOrientationInfo() {
  static const TEnumInfo info{"TProgressBarOrientation", {"pbHorizontal", "pbVertical"}};
  return info;
}

const TMetaClass* TProgressBar::StaticClass() {
  using C = TControl;
  using P = TProgressBar;
  using W = TWinControl;
  static const TMetaClass Meta =
      TMetaClassBuilder<TProgressBar, TWinControl>("TProgressBar")
          .Enum("Align", &C::Align, &C::SetAlign, AlignInfo())
          .Default(alNone)
          .Set("Anchors", &C::Anchors, &C::SetAnchors, AnchorKindInfo())
          .Default(DefaultAnchors)
          .Integer("BorderWidth", &W::BorderWidth, &W::SetBorderWidth)
          .Default(0)
          .Object("Constraints", &C::Constraints, &C::SetConstraints)
          .Integer("DragCursor", &C::DragCursor, &C::SetDragCursor, &CursorIdents())
          .Default(crDrag)
          .Enum("DragKind", &C::DragKind, &C::SetDragKind, DragKindInfo())
          .Default(dkDrag)
          .Enum("DragMode", &C::DragMode, &C::SetDragMode, DragModeInfo())
          .Default(dmManual)
          .Boolean("Enabled", &C::Enabled, &C::SetEnabled)
          .Default(true)
          .Integer("Min", &P::FMin, &P::SetMin)
          .Default(0)
          .Integer("Max", &P::FMax, &P::SetMax)
          .Default(100)
          .Enum("Orientation", &P::FOrientation, &P::SetOrientation, ProgressBarOrientationInfo())
          .Default(pbHorizontal)
          .Boolean("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint)
          .Default(true)
          .Integer("Position", &P::Position, &P::SetPosition)
          .Default(0)
          .Boolean("Smooth", &P::FSmooth, &P::SetSmooth)
          .Default(false)
          .Integer("Step", &P::FStep, &P::SetStep)
          .Default(10)
          .Boolean("ShowHint", &C::ShowHint, &C::SetShowHint)
          .Integer("TabOrder", &W::TabOrder, &W::SetTabOrder)
          .Default(-1)
          .Boolean("TabStop", &W::TabStop, &W::SetTabStop)
          .Default(false)
          .Boolean("Visible", &C::Visible, &C::SetVisible)
          .Default(true)
          .Event("OnContextPopup", &C::OnContextPopup, &C::SetOnContextPopup)
          .Event("OnDragDrop", &C::OnDragDrop, &C::SetOnDragDrop)
          .Event("OnDragOver", &C::OnDragOver, &C::SetOnDragOver)
          .Event("OnEndDock", &C::OnEndDock, &C::SetOnEndDock)
          .Event("OnEndDrag", &C::OnEndDrag, &C::SetOnEndDrag)
          .Event("OnMouseDown", &C::OnMouseDown, &C::SetOnMouseDown)
          .Event("OnMouseMove", &C::OnMouseMove, &C::SetOnMouseMove)
          .Event("OnMouseUp", &C::OnMouseUp, &C::SetOnMouseUp)
          .Event("OnStartDock", &C::OnStartDock, &C::SetOnStartDock)
          .Event("OnStartDrag", &C::OnStartDrag, &C::SetOnStartDrag);
  return &Meta;
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBoundsFields(Left(), Top(), 150, GetSystemMetrics(SM_CYVSCROLL));
}

// ---- range, position, step ----

void TProgressBar::SetParams(int AMin, int AMax) {
  if (AMax < AMin) throw EInvalidOperation(Format("%s property out of range", ClassName().c_str()));
  FMin = AMin;
  FMax = AMax;
  if (HandleAllocated()) SendMessageA(Handle(), PBM_SETRANGE32, WPARAM(AMin), LPARAM(AMax));
}

void TProgressBar::SetMin(int Value) { SetParams(Value, FMax); }
void TProgressBar::SetMax(int Value) { SetParams(FMin, Value); }

int TProgressBar::Position() {
  if (HandleAllocated()) return int(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
  return FPosition;
}

void TProgressBar::SetPosition(int Value) {
  if (HandleAllocated()) {
    SendMessageA(Handle(), PBM_SETPOS, WPARAM(Value), 0);
  } else {
    FPosition = Value;
  }
}

void TProgressBar::SetStep(int Value) {
  FStep = Value;
  if (HandleAllocated()) SendMessageA(Handle(), PBM_SETSTEP, WPARAM(Value), 0);
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  RecreateWnd();
}

void TProgressBar::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  RecreateWnd();
}

void TProgressBar::StepIt() { SendMessageA(Handle(), PBM_STEPIT, 0, 0); }

void TProgressBar::StepBy(int Delta) { SendMessageA(Handle(), PBM_DELTAPOS, WPARAM(Delta), 0); }

// ---- the native window ----

void TProgressBar::CreateParams(TCreateParams& Params) {
  RegisterProgressWindowClass();
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASSA);
  if (FOrientation == pbVertical) Params.Style |= PBS_VERTICAL;
  if (FSmooth) Params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageA(Handle(), PBM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
  SendMessageA(Handle(), PBM_SETSTEP, WPARAM(FStep), 0);
  SetPosition(FPosition);
}

void TProgressBar::DestroyWnd() {
  FPosition = int(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
  TWinControl::DestroyWnd();
}

/*
 * Lets a control without a window draw and take input through its parent's window. The parent's
 * paint enters at PaintIn, which lends the control's canvas a context placed at its bounds for one
 * Paint call. Repaint requests and the right button's release go the other way, to the parent.
 */
#include <brix/vcl/GraphicControl.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/ControlCanvas.h>
#include <brix/vcl/WinControl.h>

const TMetaClass* TGraphicControl::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TGraphicControl, TControl>("TGraphicControl");
  return &Meta;
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const { return FCanvas.get(); }

void TGraphicControl::Paint() {}

void TGraphicControl::VisibleChanged() {
  if (!Parent() || !Parent()->HandleAllocated()) return;
  const RECT r = BoundsRect();
  InvalidateRect(Parent()->Handle(), &r, TRUE);
}

void TGraphicControl::PaintIn(HDC ParentDC) {
  gfx::DeviceContext dc = PlaceContext(ParentDC, BoundsRect());
  if (dc.Clip().IsEmpty()) return;
  // The canvas only borrows dc. Declared after it, scope is destroyed first, so the loan ends
  // while dc still exists.
  const TCanvasPaintScope scope(FCanvas.get(), &dc);
  Paint();
}

void TGraphicControl::DefaultHandler(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (m.Msg != WM_RBUTTONUP || !Parent() || !Parent()->HandleAllocated()) return;
  // A release at (5, 3) in a control at Left 100, Top 40 is passed on as (105, 43).
  TMessage inParent{m.Msg, m.WParam,
                    MAKELPARAM(GET_X_LPARAM(m.LParam) + Left(), GET_Y_LPARAM(m.LParam) + Top()), 0};
  Parent()->DefaultHandler(&inParent);
  m.Result = inParent.Result;
}

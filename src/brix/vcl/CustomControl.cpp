/*
 * Gives a windowed control a canvas that borrows the paint's device context for as long as Paint
 * runs. WM_PAINT goes through PaintWindow, which draws the control first and its child controls
 * after it.
 */
#include <brix/vcl/CustomControl.h>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/ControlCanvas.h>

const TMetaClass* TCustomControl::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TCustomControl, TWinControl>("TCustomControl")
                                     .Message(WM_PAINT, &TCustomControl::WMPaint);
  return &Meta;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const { return FCanvas.get(); }

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
  {
    // The inner block takes DC off the canvas before the child controls draw on it.
    const TCanvasPaintScope scope(FCanvas.get(), DC);
    Paint();
  }
  PaintControls(DC);
}

void TCustomControl::WMPaint(TMessage& Message) {
  if (Message.WParam) {
    PaintWindow(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  // A Paint that throws must still reach EndPaint, which pairs with BeginPaint.
  try {
    PaintWindow(dc);
  } catch (...) {
    EndPaint(Handle(), &ps);
    throw;
  }
  EndPaint(Handle(), &ps);
}

void TCustomControl::DestroyWnd() {
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomControl::WindowDestroying() { FCanvas->FreeHandle(); }

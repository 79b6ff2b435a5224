/*
 * Fetches a window's device context for a control's canvas and gives it back. CreateHandle enters
 * the canvas in a shared list and FreeHandle takes it out, so FreeDeviceContexts can reach the
 * canvases that hold a context. A control without a window of its own draws through a second
 * context, which PlaceContext derives from the window's.
 */
#include <brix/vcl/ControlCanvas.h>

#include <algorithm>
#include <vector>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/WinControl.h>

namespace {

std::vector<TControlCanvas*>& CanvasesHoldingDC() {
  static std::vector<TControlCanvas*> list;
  return list;
}

}  // namespace

const TMetaClass* TControlCanvas::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TControlCanvas, TCanvas>("TControlCanvas");
  return &Meta;
}

TControlCanvas::~TControlCanvas() { FreeHandle(); }

gfx::DeviceContext PlaceContext(HDC Parent, const RECT& Bounds) {
  // Bounds is shifted by Parent's origin before it meets the clip: with an origin of (10, 20), a
  // left of 5 becomes 15 and a top of 5 becomes 25.
  const POINT origin = Parent->Origin();
  RECT place = Bounds;
  place.left += origin.x;
  place.right += origin.x;
  place.top += origin.y;
  place.bottom += origin.y;
  gfx::Region clip = Parent->Clip();
  clip.Intersect(place);
  return gfx::DeviceContext(Parent->Target(), POINT{place.left, place.top}, std::move(clip),
                            Parent->Scale());
}

void TControlCanvas::SetControl(TControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  auto* windowed = dynamic_cast<TWinControl*>(FControl);
  if (!windowed && !FControl->Parent()) return;
  HWND wnd = windowed ? windowed->Handle() : FControl->Parent()->Handle();
  HDC dc = GetDC(wnd);
  if (!dc) throw EOutOfResources("Error creating window device context");
  FWindowDC = dc;
  FWindowHandle = wnd;
  if (!windowed)
    FPlaceDC = std::make_unique<gfx::DeviceContext>(PlaceContext(dc, FControl->BoundsRect()));
  SetHandle(windowed ? dc : FPlaceDC.get());
  CanvasesHoldingDC().push_back(this);
}

void TControlCanvas::FreeHandle() {
  // FWindowDC is set by CreateHandle alone, so a context lent through SetHandle for a paint is not
  // released here.
  if (!FWindowDC) return;
  HDC dc = FWindowDC;
  FWindowDC = nullptr;
  // The canvas lets go first, since its handle may be the FPlaceDC object destroyed on the next
  // line.
  SetHandle(nullptr);
  FPlaceDC.reset();
  ReleaseDC(FWindowHandle, dc);
  FWindowHandle = nullptr;
  auto& list = CanvasesHoldingDC();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FreeDeviceContexts() {
  // FreeHandle erases from the shared list, so the loop walks a copy.
  std::vector<TControlCanvas*> list = CanvasesHoldingDC();
  for (TControlCanvas* canvas : list) canvas->FreeHandle();
}

/*
 * Lends a canvas the device context of its control's window. CreateHandle takes the context and
 * enters the canvas in a list shared by this file; FreeHandle undoes both, and FreeDeviceContexts
 * runs it for each canvas listed.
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

void TControlCanvas::SetControl(TWinControl* Value) {
  if (FControl == Value) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  HWND wnd = FControl->Handle();
  HDC dc = GetDC(wnd);
  if (!dc) throw EOutOfResources("Error creating window device context");
  FWindowDC = dc;
  FWindowHandle = wnd;
  SetHandle(dc);
  CanvasesHoldingDC().push_back(this);
}

void TControlCanvas::FreeHandle() {
  if (!FWindowDC) return;
  HDC dc = FWindowDC;
  FWindowDC = nullptr;
  // The canvas lets go of the context before ReleaseDC, so it does not keep a handle already given
  // back.
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, dc);
  FWindowHandle = nullptr;
  auto& list = CanvasesHoldingDC();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FreeDeviceContexts() {
  // The loop walks a copy, because FreeHandle erases from the shared list and would invalidate its
  // iterators.
  std::vector<TControlCanvas*> list = CanvasesHoldingDC();
  for (TControlCanvas* canvas : list) canvas->FreeHandle();
}

/*
 * Measures, places and shows a hint's text in a popup window. CalcHintRect yields a size,
 * PlaceHint finds a screen position for such a size, and ActivateHint takes the finished
 * rectangle. The owner window found by FollowOwner takes effect only through CreateParams, so a
 * new owner means a new window handle.
 */
#include <brix/vcl/HintWindow.h>

#include <algorithm>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/Bitmap.h>
#include <brix/vcl/Canvas.h>
#include <brix/vcl/Font.h>

namespace {

// Between the frame and the text.
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;
constexpr int kFrame = 1;

// Shared by CalcHintRect and Paint: with differing flags the text could wrap into more lines than
// the window was sized for.
constexpr UINT kTextFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;

RECT TextArea(RECT r) {
  return {r.left + kFrame + kMarginX, r.top + kFrame + kMarginY, r.right - kFrame - kMarginX,
          r.bottom - kFrame - kMarginY};
}

}  // namespace

const TMetaClass* THintWindow::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<THintWindow, TCustomControl>("THintWindow");
  return &Meta;
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetColor(Application ? Application->HintColor() : clInfoBk);
  Font()->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Assigned rather than combined, so that no style bits from the base class remain; a leftover
  // child style would conflict with a popup that has an owner.
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
  Params.WndParent = FOwnerWnd;
  Params.WindowClass.style = 0;
}

RECT THintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint, void*) {
  // Measured on a bitmap: no window is needed to know the size.
  TBitmap scratch;
  scratch.SetSize(1, 1);
  scratch.Canvas()->SetFont(Font());
  RECT text{0, 0, MaxWidth, 0};
  DrawTextA(scratch.Canvas()->Handle(), AHint.c_str(), -1, &text, kTextFormat | DT_CALCRECT);
  // Text of 100 x 13 gives 100 + 2 * 3 = 106 by 13 + 2 * 2 = 17. TextArea takes the same amounts
  // off again, so both must change together.
  return {0, 0, text.Width() + 2 * (kFrame + kMarginX), text.Height() + 2 * (kFrame + kMarginY)};
}

// The tooltip belongs to the top-level window the pointer is over, which
// may be another form than last time.
void THintWindow::FollowOwner() {
  POINT cursor;
  GetCursorPos(&cursor);
  HWND under = WindowFromPoint(cursor);
  HWND owner = under ? GetAncestorRoot(under) : nullptr;
  // The window is kept while its owner stays the same. Otherwise it is destroyed here and
  // HandleNeeded in ActivateHint makes it anew, which is why this runs before the handle is used.
  if (owner == FOwnerWnd && HandleAllocated()) return;
  FOwnerWnd = owner;
  DestroyHandle();
}

void THintWindow::ActivateHint(const RECT& Rect, const AnsiString& AHint) {
  FollowOwner();
  FCaption = AHint;
  SetBounds(Rect.left, Rect.top, Rect.Width(), Rect.Height());
  HandleNeeded();
  SetWindowTextA(Handle(), AHint.c_str());  // its name for those who list windows
  // No erase is asked for, as Paint fills the whole client area itself.
  InvalidateRect(Handle(), nullptr, FALSE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  NotifyAccessible(win::AccessibleEvent::NameChanged);
  NotifyAccessible(win::AccessibleEvent::StateChanged);
}

void THintWindow::HideHint() {
  if (!HandleAllocated()) return;
  ShowWindow(Handle(), SW_HIDE);
  NotifyAccessible(win::AccessibleEvent::StateChanged);
}

bool THintWindow::Shown() const {
  return HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(this)->Handle());
}

void THintWindow::Paint() {
  TCanvas* canvas = Canvas();
  RECT r = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(r);
  canvas->Brush()->SetColor(clWindowFrame);
  canvas->FrameRect(r);
  canvas->SetFont(Font());
  RECT text = TextArea(r);
  HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, FCaption.c_str(), -1, &text, kTextFormat);
}

RECT PlaceHint(POINT Cursor, SIZE Size, int CursorHeight, SIZE Screen) {
  // On a 1000 x 800 screen, a 200 x 20 hint for a pointer at (950, 790) with CursorHeight 20 gets
  // x = 800. Below the pointer it would end at 830, so y becomes 790 - 20 = 770.
  int x = std::min(Cursor.x, Screen.cx - Size.cx);
  int y = Cursor.y + CursorHeight;
  if (y + Size.cy > Screen.cy) y = Cursor.y - Size.cy;
  // These limits come last, so a hint too large for the screen starts at the left or top edge and
  // runs off the opposite side.
  x = std::max(x, 0);
  y = std::max(y, 0);
  return {x, y, x + Size.cx, y + Size.cy};
}

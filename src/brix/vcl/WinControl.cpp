#include <brix/vcl/WinControl.h>

#include <algorithm>
#include <cassert>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/graphics/WinGdi.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/ControlAccessible.h>
#include <brix/vcl/GraphicControl.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/vcl/VclColors.h>

namespace {

// The control whose window CreateWindowExA is creating: the window's first
// message binds it to that control.
TWinControl* CreationControl = nullptr;

// Holds CreationControl for one CreateWindowExA and clears it however the
// call ends, so a creation that throws leaves no control for the next
// window to bind to.
class TCreationScope {
 public:
  explicit TCreationScope(TWinControl* Control) { CreationControl = Control; }
  ~TCreationScope() { CreationControl = nullptr; }
  TCreationScope(const TCreationScope&) = delete;
  TCreationScope& operator=(const TCreationScope&) = delete;
};

bool IsLoading(const TComponent* Component) {
  return Component->ComponentState().Contains(csLoading);
}

// Without a parent the point stays in screen coordinates, which is how a top-level window is
// placed.
POINT ToParentClient(HWND Parent, POINT Screen) {
  if (Parent) ScreenToClient(Parent, &Screen);
  return Screen;
}

}  // namespace

const TMetaClass* TWinControl::StaticClass() {
  using W = TWinControl;
  static const TMetaClass Meta = TMetaClassBuilder<TWinControl, TControl>("TWinControl")
                                     // For descendants to publish (see TControl).
                                     .Unpublished()
                                     .Integer("BorderWidth", &W::BorderWidth, &W::SetBorderWidth)
                                     .Default(0)
                                     .Integer("TabOrder", &W::TabOrder, &W::SetTabOrder)
                                     .Default(-1)
                                     .Boolean("TabStop", &W::TabStop, &W::SetTabStop)
                                     .Default(false)
                                     .Message(WM_PAINT, &TWinControl::WMPaint)
                                     .Message(WM_ERASEBKGND, &TWinControl::WMEraseBkgnd)
                                     .Message(WM_SIZE, &TWinControl::WMSize)
                                     .Message(WM_MOVE, &TWinControl::WMMove)
                                     .Message(WM_SETFOCUS, &TWinControl::WMFocusChange)
                                     .Message(WM_KILLFOCUS, &TWinControl::WMFocusChange)
                                     .Message(WM_SETCURSOR, &TWinControl::WMSetCursor)
                                     .Message(WM_GETMINMAXINFO, &TWinControl::WMGetMinMaxInfo)
                                     .Event("OnKeyDown", &W::OnKeyDown, &W::SetOnKeyDown)
                                     .Event("OnKeyPress", &W::OnKeyPress, &W::SetOnKeyPress)
                                     .Event("OnKeyUp", &W::OnKeyUp, &W::SetOnKeyUp)
                                     .Message(WM_KEYDOWN, &TWinControl::WMKeyDown)
                                     .Message(WM_SYSKEYDOWN, &TWinControl::WMKeyDown)
                                     .Message(WM_KEYUP, &TWinControl::WMKeyUp)
                                     .Message(WM_SYSKEYUP, &TWinControl::WMKeyUp)
                                     .Message(WM_CHAR, &TWinControl::WMChar);
  return &Meta;
}

TWinControl* FindControl(HWND Handle) {
  // The window procedure is the proof that the user data holds a TWinControl; in a window of
  // another class it could be anything and must not be cast.
  if (!Handle || !IsWindow(Handle) ||
      GetWindowLongPtrA(Handle, GWLP_WNDPROC) != LONG_PTR(&VclWindowProc))
    return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(Handle, GWLP_USERDATA));
}

LRESULT VclWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // The first message arrives while CreateWindowExA is still running, so binding here lets the
  // handlers of the creation messages use FHandle already.
  if (!control) {
    control = CreationControl;
    if (!control) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Cleared at once, so that a window created by a handler of this message does not bind to the
    // same control.
    CreationControl = nullptr;
    control->FHandle = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(control));
  }
  // Runs ahead of the control's own handlers, while FHandle still names the window.
  if (msg == WM_DESTROY) control->WindowDestroying();
  LRESULT result = control->MainWndProc(msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // FHandle is cleared only if it still names this window; the control may have let go of it
    // already.
    if (control->FHandle == hwnd) {
      control->FHandle = nullptr;
      control->FShowing = false;
    }
  }
  return result;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  Destroying();
  if (FHandle) {
    // The window goes with this object: its last messages go to the default
    // procedure, not to a half-destroyed control.
    HWND handle = FHandle;
    // Called directly, because the WM_DESTROY that DestroyWindow sends below no longer reaches
    // this control.
    WindowDestroying();
    SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    SetWindowLongPtrA(handle, GWLP_WNDPROC, LONG_PTR(FDefWndProc ? FDefWndProc : &DefWindowProcA));
    FHandle = nullptr;
    // This takes the child windows too; their WM_NCDESTROY clears FHandle in the child controls,
    // which are deleted afterwards.
    DestroyWindow(handle);
  }
  // Each child is detached before its delete, so the list shrinks on every pass and the child is
  // destroyed without a parent.
  while (!FControls.empty()) {
    TControl* child = FControls.back();
    RemoveControl(child);
    delete child;
  }
}

// ---- the window ----

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (!FHandle) CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  // Keeps this window's painting, such as the background fill, off the areas of its child windows.
  if (ControlStyle().Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  if (FParent) Params.WndParent = FParent->Handle();
  Params.WindowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  Params.WindowClass.lpfnWndProc = &DefWindowProcA;
  Params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  Params.WindowClass.background = CLR_NONE;
  Params.WinClassName = ClassName();
}

// Replaces the class data with that of a registered native class, including its window procedure.
// It has to happen during CreateParams, since CreateWnd afterwards saves that procedure as
// FDefWndProc and DefaultHandler passes messages on to it.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
  WNDCLASSA native;
  if (!GetClassInfoA(nullptr, ControlClassName, &native))
    throw EOSError(Format("Window class %s is not registered", ControlClassName));
  Params.WindowClass = native;
}

void TWinControl::RegisterWindowClass(TCreateParams& Params) {
  WNDCLASSA existing;
  const char* name = Params.WinClassName.c_str();
  if (GetClassInfoA(nullptr, name, &existing)) {
    // A class registered earlier is reused as it is, so the first control of a class name settles
    // the style, cursor and background for later ones.
    if (existing.lpfnWndProc == &VclWindowProc) return;
    UnregisterClassA(name, nullptr);
  }
  WNDCLASSA wc = Params.WindowClass;
  wc.lpfnWndProc = &VclWindowProc;
  wc.lpszClassName = name;
  if (!RegisterClassA(&wc)) throw EOSError(Format("Cannot register window class %s", name));
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if (!params.WndParent && (params.Style & WS_CHILD))
    throw EInvalidOperation(Format("Control '%s' has no parent window", Name().c_str()));
  FDefWndProc = params.WindowClass.lpfnWndProc;
  RegisterWindowClass(params);
  CreateWindowHandle(params);
  if (!FHandle) throw EOSError(Format("Cannot create the window of %s", Name().c_str()));
  ReadClientSize(false);
  // A top-level window is a top level of the accessible tree (the window
  // system forgets it when the window goes).
  if (!Parent()) win::SetWindowAccessible(FHandle, Accessible());
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  const TCreationScope creating(this);
  HWND handle = CreateWindowExA(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(),
                                Params.Style, Params.X, Params.Y, Params.Width, Params.Height,
                                Params.WndParent, nullptr, nullptr, Params.Param);
  // A creation can fail after the first message has bound the window, which would leave FHandle
  // naming a window that is gone.
  if (!handle) FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // Children go first so that each passes through its own DestroyWnd; destroying this window alone
  // would take their windows without that call.
  for (TControl* child : FControls) {
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  }
  DestroyWnd();
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

void TWinControl::DestroyWindowHandle() {
  HWND handle = FHandle;
  if (handle) DestroyWindow(handle);
  FHandle = nullptr;
  FShowing = false;
}

// Applies changed creation parameters to an existing window. Without a window there is nothing to
// do, as the next creation calls CreateParams anyway. UpdateShowing then also makes the windows of
// the visible children again.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  HandleNeeded();
  FShowing = false;
  UpdateShowing();
}

// Depends on the parent's FShowing rather than its Visible, so a hidden ancestor keeps the whole
// branch below it hidden.
bool TWinControl::ShouldShow() const { return Visible() && FParent && FParent->FShowing; }

void TWinControl::ShowHandle(bool Show) { ShowWindow(FHandle, Show ? SW_SHOWNA : SW_HIDE); }

// Children get their windows before this window shows, so the first paint
// has all of them.
void TWinControl::UpdateShowing() {
  bool show = ShouldShow();
  if (show) {
    HandleNeeded();
    bool changed = !FShowing;
    FShowing = true;
    for (TControl* child : std::vector<TControl*>(FControls)) {
      if (auto* win = dynamic_cast<TWinControl*>(child)) win->UpdateShowing();
    }
    if (changed) {
      ShowHandle(true);
      NotifyAccessible(win::AccessibleEvent::StateChanged);
      ShowingChanged();
    }
    return;
  }
  if (FShowing && FHandle) {
    FShowing = false;
    ShowHandle(false);
    NotifyAccessible(win::AccessibleEvent::StateChanged);
    ShowingChanged();
  }
  for (TControl* child : std::vector<TControl*>(FControls)) {
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->UpdateShowing();
  }
}

void TWinControl::VisibleChanged() { UpdateShowing(); }

// ---- accessibility ----

int TWinControl::GetAccessibleChildCount() const { return ControlCount(); }

win::Accessible* TWinControl::GetAccessibleChild(int Index) {
  return Index >= 0 && Index < ControlCount() ? Controls(Index)->Accessible() : nullptr;
}

HWND TWinControl::GetAccessibleWindow() const {
  return FHandle ? FHandle : TControl::GetAccessibleWindow();
}

std::optional<RECT> TWinControl::GetAccessibleExtents() const {
  if (!FHandle || Parent()) return TControl::GetAccessibleExtents();
  RECT r;
  if (!GetWindowRect(FHandle, &r)) return std::nullopt;
  return r;
}

win::AccessibleStates TWinControl::GetAccessibleStates() const {
  win::AccessibleStates states = TControl::GetAccessibleStates();
  if (FHandle && GetFocus() == FHandle) states |= win::AccessibleState::Focused;
  return states;
}

void TWinControl::WMFocusChange(TMessage& Message) {
  DefaultHandler(&Message);
  if (!win::AccessibilityActive()) return;
  NotifyAccessible(win::AccessibleEvent::FocusChanged);
  UpdateAccessibleActivation();
}

void TWinControl::EnabledChanged() {
  // Without a window nothing is lost: CreateParams sets WS_DISABLED from Enabled() later.
  if (FHandle) EnableWindow(FHandle, Enabled());
}

void TWinControl::FontChanged() {
  for (TControl* child : FControls) child->ParentFontChanged();
  Invalidate();
}

void TWinControl::ColorChanged() {
  for (TControl* child : FControls) child->ParentColorChanged();
  Invalidate();
}

// A new shape shows at once while the pointer is over this window, unless a
// window holds the capture.
void TWinControl::CursorChanged() {
  if (!FHandle || GetCapture()) return;
  POINT p;
  if (!GetCursorPos(&p) || WindowFromPoint(p) != FHandle) return;
  // Imitates the message a mouse move over the client area would cause, so WMSetCursor picks the
  // new shape.
  SendMessageA(FHandle, WM_SETCURSOR, WPARAM(FHandle), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // The loaded size becomes the base before Realign, which then finds no difference and leaves
  // anchored children where they were loaded.
  ReadClientSize(false);
  Realign();
}

// ---- geometry ----

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Limited first, so that the comparison below uses the size that would really be applied.
  ConstrainSize(AWidth, AHeight);
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  // A minimised window's rectangle is not the control's size, so in that state the stored fields
  // are changed instead.
  if (FHandle && !IsIconic(FHandle)) {
    // The window reports its new rectangle back through WM_MOVE and WM_SIZE.
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    bool resized = AWidth != Width() || AHeight != Height();
    SetBoundsFields(ALeft, ATop, AWidth, AHeight);
    if (resized) {
      Realign();
      if (!IsLoading(this)) Resize();
    }
  }
  if (Align() != alNone) RequestAlign();
}

RECT TWinControl::GetClientRect() const {
  if (FHandle) {
    RECT r;
    ::GetClientRect(FHandle, &r);
    return r;
  }
  return TControl::GetClientRect();
}

void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  RECT r;
  GetWindowRect(FHandle, &r);
  // For a window without WS_CHILD, GetParent may return its owner, and the position must not be
  // made relative to that.
  HWND parent = (GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_CHILD) ? GetParent(FHandle) : nullptr;
  // With the window at screen x 130 and the parent's client area starting at 100, Left becomes 30.
  POINT topLeft = ToParentClient(parent, POINT{r.left, r.top});
  SetBoundsFields(topLeft.x, topLeft.y, r.Width(), r.Height());
}

void TWinControl::SetBorderWidth(int Value) {
  if (Value < 0) throw EInvalidOperation(Format("BorderWidth must not be negative (%d)", Value));
  FBorderWidth = Value;
  Realign();
}

// ---- children ----

TControl* TWinControl::Controls(int Index) const {
  assert(Index >= 0 && Index < ControlCount());
  return FControls[std::size_t(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  assert(AControl && !AControl->FParent);
  FControls.push_back(AControl);
  AControl->FParent = this;
  if (win::AccessibilityActive() && FAccessible)
    win::NotifyAccessible(*AControl->Accessible(), win::AccessibleEvent::ChildAdded);
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  if (AControl->ParentShowHint()) AControl->FShowHint = ShowHint();
  if (AControl->ParentBiDiMode()) AControl->FBiDiMode = BiDiMode();
  if (AControl->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  if (win::AccessibilityActive() && FAccessible && AControl->FAccessible)
    win::NotifyAccessible(*AControl->FAccessible, win::AccessibleEvent::ChildRemoved);
  it = std::find(FControls.begin(), FControls.end(), AControl);
  if (it == FControls.end()) return;
  FControls.erase(it);
  AControl->FParent = nullptr;
  if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

// Searches the whole tree below this control. The control itself does not count, so SetParent
// tests for that case separately.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (TControl* child : FControls) {
    if (child == Control) return true;
    auto* win = dynamic_cast<const TWinControl*>(child);
    if (win && win->ContainsControl(Control)) return true;
  }
  return false;
}

TControl* TWinControl::GraphicControlAt(POINT Point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (!dynamic_cast<TGraphicControl*>(c) || !c->Visible() || !c->Enabled()) continue;
    if (Point.x >= c->Left() && Point.x < c->Left() + c->Width() && Point.y >= c->Top() &&
        Point.y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

bool TWinControl::HasVisibleGraphicControls() const {
  return std::any_of(FControls.begin(), FControls.end(), [](const TControl* c) {
    return c->Visible() && dynamic_cast<const TGraphicControl*>(c);
  });
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // A cycle would make the walks up through FParent and down through FControls endless.
  if (AParent && (AParent == this || ContainsControl(AParent)))
    throw EInvalidOperation(Format("Control '%s' cannot be placed inside itself", Name().c_str()));
  TControl::SetParent(AParent);
  if (FHandle) MoveWindowIntoParent();
  UpdateShowing();
}

// An existing window follows the control into the new parent's window, or
// goes when the new parent has none.
void TWinControl::MoveWindowIntoParent() {
  // A window that is not a child window is destroyed too; if it is needed again, CreateParams
  // decides its style afresh.
  if (!FParent || !FParent->HandleAllocated() ||
      !(GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_CHILD)) {
    DestroyHandle();
    return;
  }
  ::SetParent(FHandle, FParent->FHandle);
  SetWindowPos(FHandle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- alignment ----

void TWinControl::EnableAlign() {
  // Calls nest: with two levels open, the first EnableAlign only counts down and the second one
  // lays out.
  assert(FAlignLevel > 0);
  if (--FAlignLevel == 0) Realign();
}

// Anchored children follow a change of the client size; aligned ones are
// laid out again.
void TWinControl::Realign() {
  // Moving a child can ask this control to align again; the flag ends that recursion.
  if (FAligning) return;
  // During loading the size is only recorded, as the children's positions already belong to the
  // final size.
  if (IsLoading(this)) {
    ReadClientSize(false);
    return;
  }
  // The client size is not read here, so the whole change made while alignment is off reaches the
  // anchored children in one step later.
  if (FAlignLevel > 0) return;
  FAligning = true;
  try {
    ReadClientSize(true);
    RECT r = GetClientRect();
    AlignControls(nullptr, r);
  } catch (...) {
    // Left set, the flag would turn every later Realign into a no-op.
    FAligning = false;
    throw;
  }
  FAligning = false;
}

// Compares the client size with the last one recorded: 200 wide before and 260 now gives a delta
// of 60. With Anchor false the new size merely becomes the base.
void TWinControl::ReadClientSize(bool Anchor) {
  RECT r = GetClientRect();
  SIZE now{r.Width(), r.Height()};
  SIZE delta{now.cx - FLastClientSize.cx, now.cy - FLastClientSize.cy};
  FLastClientSize = now;
  if (Anchor && (delta.cx || delta.cy)) AnchorChildren(delta);
}

void TWinControl::AnchorChildren(SIZE Delta) {
  for (TControl* child : FControls) {
    if (child->Align() != alNone) continue;
    TAnchors a = child->Anchors();
    int l = child->Left(), t = child->Top(), w = child->Width(), h = child->Height();
    // For a delta of 60, a child 100 wide with both side anchors grows to 160; with akRight alone
    // it moves 60 to the right; without akRight it stays.
    if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += Delta.cx;
    if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += Delta.cy;
    child->SetBounds(l, t, std::max(0, w), std::max(0, h));
  }
}

void TWinControl::AlignControls(TControl*, RECT& Rect) {
  Rect.left += FBorderWidth;
  Rect.top += FBorderWidth;
  Rect.right -= FBorderWidth;
  Rect.bottom -= FBorderWidth;
  AlignChildren(Rect);
}

namespace {

// Children of one alignment in the order they are stacked from the edge.
std::vector<TControl*> ChildrenAligned(const std::vector<TControl*>& All, TAlign Align) {
  std::vector<TControl*> list;
  // Invisible children are left out and so take up no space.
  for (TControl* c : All)
    if (c->Align() == Align && c->Visible()) list.push_back(c);
  auto key = [Align](const TControl* c) {
    switch (Align) {
      case alTop:
        return c->Top();
      case alBottom:
        // Negated so that the child nearest the edge comes first: bottom edges at 100 and 80 give
        // -100 and -80.
        return -(c->Top() + c->Height());
      case alLeft:
        return c->Left();
      case alRight:
        return -(c->Left() + c->Width());
      default:
        return 0;
    }
  };
  // A stable sort keeps children with equal keys in their FControls order.
  std::stable_sort(list.begin(), list.end(),
                   [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
  return list;
}

}  // namespace

void TWinControl::AlignChildren(RECT& r) {
  // The order decides who gets the corners. In 200 x 100, a top child 20 high takes the full
  // width, a left child 50 wide gets the remaining height of 80, and the client child fills 150 x
  // 80 at (50, 20).
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : ChildrenAligned(FControls, align)) {
      // Children larger than the area can push the edges of r past each other, so negative sizes
      // become 0.
      int w = std::max(0, r.Width()), h = std::max(0, r.Height());
      switch (align) {
        case alTop:
          c->SetBounds(r.left, r.top, w, c->Height());
          // Read again after SetBounds, because the child's constraints may have changed the
          // height.
          r.top += c->Height();
          break;
        case alBottom:
          c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
          r.bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(r.left, r.top, c->Width(), h);
          r.left += c->Width();
          break;
        case alRight:
          c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
          r.right -= c->Width();
          break;
        default:
          // The rectangle does not shrink here, so several alClient children share the same area.
          c->SetBounds(r.left, r.top, w, h);
          break;
      }
    }
  }
}

// ---- painting ----

void TWinControl::Invalidate() {
  // An opaque control asks for no background erase.
  if (FHandle) InvalidateRect(FHandle, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  if (!FHandle) return;
  Invalidate();
  Update();
}

void TWinControl::PaintControls(HDC DC) {
  for (TControl* child : std::vector<TControl*>(FControls)) {
    auto* graphic = dynamic_cast<TGraphicControl*>(child);
    if (graphic && graphic->Visible() && graphic->Parent() == this) graphic->PaintIn(DC);
  }
}

void TWinControl::WMPaint(TMessage& Message) {
  const bool standard = !FDefWndProc || FDefWndProc == &DefWindowProcA;
  if (!FHandle || !standard || !HasVisibleGraphicControls()) {
    DefaultHandler(&Message);
    return;
  }
  if (Message.WParam) {
    PaintControls(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  try {
    PaintControls(dc);
  } catch (...) {
    EndPaint(FHandle, &ps);
    throw;
  }
  EndPaint(FHandle, &ps);
}

void TWinControl::FillBackground(HDC DC) {
  RECT r;
  ::GetClientRect(FHandle, &r);
  FillSolidRect(DC, &r, ColorToRGB(Color()));
}

// ---- keys ----

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyChar(char32_t& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

// The top-level control when it previews the keys of those inside it.
TWinControl* TWinControl::KeyPreviewer() {
  TWinControl* top = this;
  while (top->Parent()) top = top->Parent();
  return top != this && top->PreviewsKeys() ? top : nullptr;
}

// True when a handler stopped the key; a changed character goes on in WParam.
bool TWinControl::DoKey(TMessage& Message) {
  if (TWinControl* previewer = KeyPreviewer(); previewer && previewer->DoKey(Message)) return true;
  if (Message.Msg == WM_CHAR) {
    auto ch = char32_t(Message.WParam);
    KeyChar(ch);
    Message.WParam = WPARAM(ch);
    return ch == 0;
  }
  auto key = WORD(Message.WParam);
  const bool down = Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN;
  down ? KeyDown(key, KeyboardShiftState()) : KeyUp(key, KeyboardShiftState());
  Message.WParam = key;
  return key == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (!DoKey(Message)) DefaultHandler(&Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
  if (!DoKey(Message)) DefaultHandler(&Message);
}

void TWinControl::WMChar(TMessage& Message) {
  if (!DoKey(Message)) DefaultHandler(&Message);
}

// ---- messages ----

// The capture a non-windowed child took keeps its messages coming to it;
// without a capture, the child under the pointer gets them.
void TWinControl::WndProc(TMessage& Message) {
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && FHandle) {
    TControl* target = nullptr;
    const POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    if (GetCapture() == FHandle) {
      if (FCaptureControl && FCaptureControl->Parent() == this) target = FCaptureControl;
    } else {
      target = GraphicControlAt(p);
    }
    if (target) {
      TMessage inChild{Message.Msg, Message.WParam,
                       MAKELPARAM(p.x - target->Left(), p.y - target->Top()), 0};
      target->WndProc(inChild);
      Message.Result = inChild.Result;
      return;
    }
  }
  TControl::WndProc(Message);
}

LRESULT TWinControl::MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  try {
    WndProc(message);
  } catch (...) {
    // A handler's exception must not unwind into the window system; the Result set so far is still
    // returned.
    if (Application) Application->HandleException(this);
  }
  return message.Result;
}

void TWinControl::DefaultHandler(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (!FHandle) return;
  // For a control built on a native class this runs that class's own procedure.
  m.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : &DefWindowProcA, FHandle, m.Msg, m.WParam,
                             m.LParam);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  if (!Message.WParam) return;
  FillBackground(reinterpret_cast<HDC>(Message.WParam));
  // A result of 1 reports the background as erased; without a device context it stays 0.
  Message.Result = 1;
}

void TWinControl::WMSize(TMessage& Message) {
  DefaultHandler(&Message);
  // The minimised size must reach neither the stored bounds nor the children.
  if (Message.WParam == SIZE_MINIMIZED) return;
  // The stored bounds are brought up to date first, so that layout and Resize see the new size.
  UpdateBounds();
  Realign();
  if (!IsLoading(this)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
  DefaultHandler(&Message);
  if (FHandle && !IsIconic(FHandle)) UpdateBounds();
}

void TWinControl::WMGetMinMaxInfo(TMessage& Message) {
  DefaultHandler(&Message);
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  if (!info) return;
  const TSizeConstraints* c = Constraints();
  // The limits that are set replace the values the default handling left; a 0 keeps the system's
  // own.
  if (c->MinWidth() > 0) info->ptMinTrackSize.x = c->MinWidth();
  if (c->MinHeight() > 0) info->ptMinTrackSize.y = c->MinHeight();
  if (c->MaxWidth() > 0) info->ptMaxTrackSize.x = c->MaxWidth();
  if (c->MaxHeight() > 0) info->ptMaxTrackSize.y = c->MaxHeight();
  Message.Result = 0;
}

void TWinControl::WMSetCursor(TMessage& Message) {
  bool overClient =
      HWND(Message.WParam) == FHandle && LOWORD(std::uintptr_t(Message.LParam)) == HTCLIENT;
  TCursor cursor = Cursor();
  if (POINT p; overClient && GetCursorPos(&p)) {
    TControl* child = GraphicControlAt(ScreenToClient(p));
    if (child && child->Cursor() != crDefault) cursor = child->Cursor();
  }
  if (overClient && cursor != crDefault) {
    ::SetCursor(CursorToHandle(cursor));
    Message.Result = 1;
    return;
  }
  DefaultHandler(&Message);
}

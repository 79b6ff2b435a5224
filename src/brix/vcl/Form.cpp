/*
 * Runs a top-level window from stored property values: the style bits, the frame, the first
 * position and the show command are all derived from fields that can be set before a window
 * exists. Until there is a handle, the client area is computed from the frame the style would
 * have; after that the window system is asked. Showing passes through ShowHandle, which places the
 * form once and then applies the wanted window state. Closing the main form, or losing its window
 * from outside, terminates the application. The last part tells accessibility clients which form
 * is active, by comparing each form's present state with the one last told.
 */
#include <brix/vcl/Form.h>

#include <algorithm>

#include <brix/classes/FormReader.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/ControlAccessible.h>
#include <brix/vcl/Font.h>
#include <brix/vcl/Icon.h>
#include <brix/vcl/IconSurface.h>
#include <brix/vcl/SizeConstraints.h>
#include <brix/windows/System.h>
#include <brix/windows/WindowSystem.h>

const TEnumInfo& PositionInfo() {
  // The names follow the order of TPosition's values; a value added to one list needs the same
  // place in the other. The three tables below keep the same rule.
  static const TEnumInfo info{
      "TPosition",
      {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
       "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
  return info;
}

const TEnumInfo& WindowStateInfo() {
  static const TEnumInfo info{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
  return info;
}

const TEnumInfo& FormBorderStyleInfo() {
  static const TEnumInfo info{
      "TFormBorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
  return info;
}

const TEnumInfo& BorderIconInfo() {
  static const TEnumInfo info{"TBorderIcon",
                              {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}};
  return info;
}

const TMetaClass* TCustomForm::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TCustomForm, TWinControl>("TCustomForm")
                                     .Message(WM_CLOSE, &TCustomForm::WMClose)
                                     .Message(WM_DESTROY, &TCustomForm::WMDestroy);
  return &Meta;
}

const TMetaClass* TForm::StaticClass() {
  using F = TCustomForm;
  // A form has no parent: its font, colour and visibility are its own.
  static const TMetaClass Meta =
      TMetaClassBuilder<TForm, TCustomForm>("TForm")
          .Publish({"Align", "Anchors", "BiDiMode"})
          .Set("BorderIcons", &F::BorderIcons, &F::SetBorderIcons, BorderIconInfo())
          .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
          .Enum("BorderStyle", &F::BorderStyle, &F::SetBorderStyle, FormBorderStyleInfo())
          .Default(bsSizeable)
          .Publish({"BorderWidth"})
          .String("Caption", &F::Caption, &F::SetCaption)
          .Publish({"ClientHeight", "ClientWidth", "Color"})
          .Default(clBtnFace)
          .Publish({"Constraints", "DragKind", "DragMode", "Enabled", "ParentFont"})
          .Default(false)
          .Publish({"Font"})
          .Object("Icon", &F::Icon, &F::SetIcon)
          .Boolean("KeyPreview", &F::KeyPreview, &F::SetKeyPreview)
          .Default(false)
          .Boolean("OldCreateOrder", &F::OldCreateOrder, &F::SetOldCreateOrder)
          .Publish({"ParentBiDiMode"})
          .Integer("PixelsPerInch", &F::PixelsPerInch, &F::SetPixelsPerInch)
          .Enum("Position", &F::Position, &F::SetPosition, PositionInfo())
          .Default(poDesigned)
          .Publish({"ShowHint", "Visible"})
          .Default(false)
          .Enum("WindowState", &F::WindowState, &F::SetWindowState, WindowStateInfo())
          .Default(wsNormal)
          .Integer("TextHeight", &F::TextHeight, &F::SetTextHeight)
          .Publish({"OnClick", "OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                    "OnMouseMove", "OnMouseUp", "OnResize"});
  return &Meta;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, 0) {}

TCustomForm::TCustomForm(TComponent* AOwner, int)
    : TWinControl(AOwner), FIcon(std::make_unique<TIcon>()) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetVisible(false);
  SetBoundsFields(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetParentFont(false);
  FIcon->OnChange = [this](TObject*) { ApplyIcon(); };
}

TCustomForm::~TCustomForm() {
  Destroying();
  // Members are destroyed after this body, so the icon outlives it for a moment. Without the
  // handler it can no longer call into a form that is being taken down.
  FIcon->OnChange = nullptr;
}

void TCustomForm::ReadDefinition(const TMetaClass* Class) {
  if (ClassType() != Class) return;
  if (!InitInheritedComponent(this, Class))
    throw EResNotFound(Format("Resource %s not found", ClassName().c_str()));
}

// ---- properties ----

void TCustomForm::SetCaption(const AnsiString& Value) {
  FCaption = Value;
  // With no window yet, the text waits in FCaption until CreateParams passes it on.
  if (HandleAllocated()) SetWindowTextA(Handle(), Value.c_str());
  NotifyAccessible(win::AccessibleEvent::NameChanged);
}

TWindowState TCustomForm::WindowState() const {
  auto* self = const_cast<TCustomForm*>(this);
  // A shown window may have been maximised or minimised by the user, so the window itself is
  // asked. FWindowState is not updated from it: a form set to wsNormal and maximised by the user
  // reads wsMaximized while shown and wsNormal once hidden.
  if (!HandleAllocated() || !IsWindowVisible(self->Handle())) return FWindowState;
  if (IsZoomed(self->Handle())) return wsMaximized;
  if (IsIconic(self->Handle())) return wsMinimized;
  return wsNormal;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  // A form that is not showing just keeps the value, and ShowHandle applies it later.
  if (Showing()) ShowWindow(Handle(), ShowCommand());
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetIcon(TIcon* Value) { FIcon->Assign(Value); }

void TCustomForm::ApplyIcon() {
  // An icon set before the window exists is not lost, as CreateWnd calls this again.
  if (!HandleAllocated()) return;
  win::SetWindowIcon(Handle(), FIcon->Empty() ? gfx::Surface() : IconToStraightArgb(*FIcon));
}

// ---- size and frame ----

DWORD TCustomForm::WindowStyle(DWORD& ExStyle) const {
  DWORD style = WS_CLIPCHILDREN;
  ExStyle = 0;
  // bsNone and bsDialog return from inside the switch, so BorderIcons has no effect on them: a
  // dialog has the system menu and no minimise or maximise box whatever the set holds. The other
  // styles go on to the button bits below.
  switch (FBorderStyle) {
    case bsNone:
      return style | WS_POPUP;
    case bsSingle:
      style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      ExStyle = WS_EX_DLGMODALFRAME;
      return style | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case bsToolWindow:
      ExStyle = WS_EX_TOOLWINDOW;
      style |= WS_CAPTION;
      break;
    case bsSizeToolWin:
      ExStyle = WS_EX_TOOLWINDOW;
      style |= WS_CAPTION | WS_THICKFRAME;
      break;
  }
  if (FBorderIcons.Contains(biSystemMenu)) style |= WS_SYSMENU;
  if (FBorderIcons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
  if (FBorderIcons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  return style;
}

RECT TCustomForm::FrameInsets() const {
  DWORD ex = 0;
  DWORD style = WindowStyle(ex);
  // Works from the style bits alone, so it needs no window.
  return win::FrameInsets(style, ex);
}

RECT TCustomForm::GetClientRect() const {
  if (HandleAllocated()) return TWinControl::GetClientRect();
  RECT in = FrameInsets();
  // A form narrower or lower than its frame has an empty client area, not a negative one: width 6
  // with insets of 4 and 4 gives 0.
  return {0, 0, std::max(0, Width() - in.left - in.right),
          std::max(0, Height() - in.top - in.bottom)};
}

POINT TCustomForm::ClientOrigin() const {
  if (HandleAllocated()) {
    POINT p{0, 0};
    ::ClientToScreen(const_cast<TCustomForm*>(this)->Handle(), &p);
    return p;
  }
  // Before there is a window, Left and Top stand for the outer corner on the screen, and the
  // insets lead from there to the client area.
  RECT in = FrameInsets();
  return {Left() + in.left, Top() + in.top};
}

void TCustomForm::SetClientWidth(int Value) {
  // The insets are those of the border style and icons set at this moment, so these need their
  // final values before the call. With insets of 4 and 4, a client width of 300 makes Width 308.
  RECT in = FrameInsets();
  SetWidth(Value + in.left + in.right);
}

void TCustomForm::SetClientHeight(int Value) {
  RECT in = FrameInsets();
  SetHeight(Value + in.top + in.bottom);
}

// ---- window ----

void TCustomForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // This replaces the Style and ExStyle left by the inherited call, so the disabled bit has to be
  // added after it.
  Params.Style = WindowStyle(Params.ExStyle);
  if (!Enabled()) Params.Style |= WS_DISABLED;
  Params.Caption = FCaption;
  Params.WndParent = nullptr;
  Params.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  ApplyIcon();
}

bool TCustomForm::ShouldShow() const {
  if (Parent()) return TWinControl::ShouldShow();
  return Visible();
}

void TCustomForm::ShowHandle(bool Show) {
  if (!Show) {
    ShowWindow(Handle(), SW_HIDE);
    return;
  }
  // Only the first show places the form; hiding and showing it again leaves it where the user
  // moved it.
  if (!FPlaced) PlaceOnFirstShow();
  ShowWindow(Handle(), ShowCommand());
}

int TCustomForm::ShowCommand() const {
  switch (FWindowState) {
    case wsMaximized:
      return SW_SHOWMAXIMIZED;
    case wsMinimized:
      // Shown minimised without taking the activation from the window that has it.
      return SW_SHOWMINNOACTIVE;
    default:
      return SW_SHOWNORMAL;
  }
}

namespace {

// A form larger than the space starts at its edge: 1920 and 320 give 800, while 800 and 1000 give
// 0 instead of -100.
int Centered(int Space, int Size) { return std::max(0, (Space - Size) / 2); }

}  // namespace

void TCustomForm::PlaceOnFirstShow() {
  // Set before the position is looked at, so positions that move nothing also count as placed.
  FPlaced = true;
  int x = Left(), y = Top();
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  switch (FPosition) {
    case poScreenCenter:
      x = Centered(GetSystemMetrics(SM_CXSCREEN), Width());
      y = Centered(GetSystemMetrics(SM_CYSCREEN), Height());
      break;
    case poDesktopCenter:
      // The desktop spans every monitor, from its own origin.
      x = GetSystemMetrics(SM_XVIRTUALSCREEN) +
          Centered(GetSystemMetrics(SM_CXVIRTUALSCREEN), Width());
      y = GetSystemMetrics(SM_YVIRTUALSCREEN) +
          Centered(GetSystemMetrics(SM_CYVIRTUALSCREEN), Height());
      break;
    case poMainFormCenter:
    case poOwnerFormCenter:
      // Both positions centre on the main form. The main form itself, or a form shown when there
      // is none, is centred on the screen instead. With the main form at 100 and 800 wide, a form
      // 320 wide goes to 100 + 240 = 340.
      if (main && main != this) {
        x = std::max(0, main->Left() + (main->Width() - Width()) / 2);
        y = std::max(0, main->Top() + (main->Height() - Height()) / 2);
      } else {
        x = Centered(GetSystemMetrics(SM_CXSCREEN), Width());
        y = Centered(GetSystemMetrics(SM_CYSCREEN), Height());
      }
      break;
    default:
      // The remaining positions keep the bounds the form already has.
      return;
  }
  SetBounds(x, y, Width(), Height());
}

void TCustomForm::Close() {
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

// ---- messages ----

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMDestroy(TMessage& Message) {
  DefaultHandler(&Message);
  // FDestroyingHandle is set while the form destroys its own window, so that alone does not end
  // the application.
  if (!FDestroyingHandle && Application && Application->MainForm() == this)
    Application->Terminate();
}

// The outer size limits come from Constraints.
// ---- window lifetime and limits ----

void TCustomForm::DestroyWindowHandle() {
  // WM_DESTROY arrives during the inherited call, so the flag has to be up before it and down
  // again after it, ready for a later destruction from outside.
  FDestroyingHandle = true;
  TWinControl::DestroyWindowHandle();
  FDestroyingHandle = false;
}

void TCustomForm::ConstraintsChanged() {
  TWinControl::ConstraintsChanged();
  // Position, size, order and activation are all left alone; only the frame change is announced.
  // Without a window there is nothing to tell.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- accessibility ----

namespace {

// The active window: the focus's, else the topmost shown toplevel window
// (not a hint or a menu).
HWND ActiveTopLevel() {
  if (HWND active = GetActiveWindow()) return active;
  const auto& tops = win::System::Get().TopLevels();
  // Walked from the end of the list, where the topmost window stands, so the first match wins.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if ((*it)->IsVisible() && (*it)->Kind() == win::SurfaceKind::Toplevel) return *it;
  return nullptr;
}

}  // namespace

win::AccessibleRole TCustomForm::GetAccessibleRole() const {
  return FBorderStyle == bsDialog ? win::AccessibleRole::Dialog : win::AccessibleRole::Frame;
}

win::AccessibleStates TCustomForm::GetAccessibleStates() const {
  using namespace win::AccessibleState;
  win::AccessibleStates states = TWinControl::GetAccessibleStates() | Focusable;
  if (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin) states |= Resizable;
  // A hidden form is never Active, whatever window the search finds.
  if (HandleAllocated() && (states & win::AccessibleState::Showing) &&
      ActiveTopLevel() == const_cast<TCustomForm*>(this)->Handle()) {
    states |= Active;
    HWND focus = GetFocus();
    // The form counts as focused itself when nothing has the focus or its own window has it; a
    // focused child leaves the form merely Active.
    if (!focus || focus == const_cast<TCustomForm*>(this)->Handle()) states |= Focused;
  }
  return states;
}

void TCustomForm::ShowingChanged() {
  TWinControl::ShowingChanged();
  // Showing or hiding one form can change which other form is active, so all of them are checked,
  // not just this one.
  UpdateAccessibleActivation();
}

void UpdateAccessibleActivation() {
  if (!win::AccessibilityActive()) return;
  // Deactivations first, as a screen reader expects them.
  for (int pass = 0; pass < 2; ++pass) {
    // Asked for again in each pass, so the second does not rely on a list made before the first
    // pass sent its notifications.
    std::vector<win::Accessible*> tops = win::TopLevelAccessibles();
    for (win::Accessible* top : tops) {
      auto* object = dynamic_cast<TControlAccessible*>(top);
      auto* form = object ? dynamic_cast<TCustomForm*>(&object->Control()) : nullptr;
      if (!form) continue;
      bool active = (form->GetAccessibleStates() & win::AccessibleState::Active) != 0;
      // Skips a form whose state was already told, or whose change belongs to the other pass: pass
      // 0 takes forms that became inactive, pass 1 those that became active. When activation moves
      // from one form to another, the first is told in pass 0 and the second in pass 1.
      if (active == form->FAccessibleActive || active != (pass == 1)) continue;
      // Stored before the notification, so a call that leads back here finds this change already
      // told.
      form->FAccessibleActive = active;
      win::NotifyAccessible(
          *object, active ? win::AccessibleEvent::Activated : win::AccessibleEvent::Deactivated);
    }
  }
}

/*
 * Runs a popup menu from start to finish inside one call. Popup offers the item tree to the
 * system's menu first and, if that declines, tracks it in windows the library draws; either way
 * the result is one chosen item or null. The component the menu is shown for only decides the
 * owner window.
 */
#include <brix/vcl/PopupMenu.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/Application.h>
#include <brix/vcl/MenuTracker.h>
#include <brix/vcl/WinControl.h>
#include <brix/windows/WindowSystem.h>

namespace {

const bool kRegistered = (RegisterClass("TPopupMenu", &TPopupMenu::StaticClass), true);

const TEnumInfo& PopupAlignmentInfo() {
  static const TEnumInfo Info{"TPopupAlignment", {"paLeft", "paRight", "paCenter"}};
  return Info;
}

// The top-level window of the control the menu is shown for, else the one
// with the focus.
HWND OwnerWindow(TComponent* Shown) {
  auto* control = dynamic_cast<TWinControl*>(Shown);
  // Without an existing window to ask, the focused one stands in; with no focus either, the owner
  // is null.
  HWND wnd = control && control->HandleAllocated() ? control->Handle() : GetFocus();
  return wnd ? GetAncestorRoot(wnd) : nullptr;
}

}  // namespace

const TMetaClass* TPopupMenu::StaticClass() {
  using C = TPopupMenu;
  static const TMetaClass Meta =
      TMetaClassBuilder<TPopupMenu, TComponent>("TPopupMenu")
          .Enum("Alignment", &C::FAlignment, &C::SetAlignment, PopupAlignmentInfo())
          .Default(paLeft)
          .Boolean("AutoPopup", &C::FAutoPopup, &C::SetAutoPopup)
          .Default(true)
          .Event("OnPopup", &C::FOnPopup, &C::SetOnPopup);
  return &Meta;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  (void)kRegistered;
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Popup(int X, int Y) {
  // Comes before the items, the alignment and the popup component are read, so a handler can still
  // change them for this showing.
  if (FOnPopup) FOnPopup(this);
  if (Application) Application->CancelHint();
  // A control that still held the capture would go on receiving the mouse input meant for the
  // menu.
  ReleaseCapture();
  const HWND owner = OwnerWindow(FPopupComponent);
  TMenuItem* chosen = nullptr;
  // The fallback depends on the return value, not on chosen: a system menu that ran and was
  // dismissed leaves chosen null and must not be shown a second time.
  if (!RunSystemPopupMenu(FItems, {X, Y}, FAlignment, owner, chosen) &&
      win::SupportsPopupMenuWindows()) {
    TMenuTracker tracker(owner);
    chosen = tracker.Run(FItems, {X, Y}, FAlignment);
  }
  // After the menu has gone, so that a handler may show windows of its own
  // or raise to the application's exception handling.
  if (chosen) chosen->Click();
}

void TPopupMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  FItems->GetChildren(Proc, Root);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Otherwise the next Popup would look for an owner window through a freed component.
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

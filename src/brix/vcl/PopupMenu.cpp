/*
 * Builds a context menu around a root item that it creates and frees itself, and hands child
 * enumeration on to that root. The component the menu is shown for is not owned; free
 * notifications clear the pointer when that component goes.
 */
#include <brix/vcl/PopupMenu.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>

namespace {

const bool kRegistered = (RegisterClass(TPopupMenu::StaticClass()), true);

const TEnumInfo& PopupAlignmentInfo() {
  static const TEnumInfo Info{"TPopupAlignment", {"paLeft", "paRight", "paCenter"}};
  return Info;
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

// The root gets no owner, so the destructor has to delete it. Setting FMenu marks it as this
// menu's root.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  (void)kRegistered;
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() { delete FItems; }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  // The old registration is dropped before the pointer changes, while the component it belongs to
  // is still known.
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Popup(int, int) {
  if (FOnPopup) FOnPopup(this);
}

void TPopupMenu::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  FItems->GetChildren(Proc, Root);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

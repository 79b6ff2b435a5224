/*
 * Keeps a tree of menu entries and publishes their properties through a meta class. Each item
 * lists its submenu in FItems and points back with FParent; Insert and Delete change both sides
 * together, and Add, Remove, SetParentComponent and the destructor go through them. Insert does
 * its checks before it changes anything, so a refused item leaves the tree as it was. A menu's
 * root item has FMenu set, and GetParentComponent names that menu instead of the root.
 */
#include <brix/vcl/MenuItem.h>

#include <algorithm>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>
#include <brix/vcl/PopupMenu.h>

namespace {

// Registered while the program's statics are set up; the comma expression drops the call's result
// and yields true.
const bool kRegistered = (RegisterClass("TMenuItem", &TMenuItem::StaticClass), true);

}  // namespace

const TMetaClass* TMenuItem::StaticClass() {
  using C = TMenuItem;
  static const TMetaClass Meta = TMetaClassBuilder<TMenuItem, TComponent>("TMenuItem")
                                     .String("Caption", &C::FCaption, &C::SetCaption)
                                     .Boolean("Checked", &C::FChecked, &C::SetChecked)
                                     .Default(false)
                                     .Boolean("Default", &C::FDefault, &C::SetDefault)
                                     .Default(false)
                                     .Boolean("Enabled", &C::FEnabled, &C::SetEnabled)
                                     .Default(true)
                                     .Integer("GroupIndex", &C::FGroupIndex, &C::SetGroupIndex)
                                     .Default(0)
                                     .String("Hint", &C::FHint, &C::SetHint)
                                     .Boolean("RadioItem", &C::FRadioItem, &C::SetRadioItem)
                                     .Default(false)
                                     .Integer("ShortCut", &C::FShortCut, &C::SetShortCut)
                                     .Default(scNone)
                                     .Boolean("Visible", &C::FVisible, &C::SetVisible)
                                     .Default(true)
                                     .Event("OnClick", &C::FOnClick, &C::SetOnClick);
  return &Meta;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { (void)kRegistered; }

TMenuItem::~TMenuItem() {
  // Each sub-item takes itself out of FItems as it goes.
  while (!FItems.empty()) delete FItems.back();
  // Ends the parent's own deleting loop too: that loop runs until each deleted item has left
  // FItems.
  if (FParent) FParent->Remove(this);
}

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  // Only checking clears the group; unchecking a radio item may leave its group with none checked.
  if (Value && FRadioItem) UncheckGroup();
}

void TMenuItem::UncheckGroup() {
  if (!FParent) return;
  for (TMenuItem* sibling : FParent->FItems) {
    // The field is written directly, since unchecking a sibling needs no further pass over the
    // group.
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
      sibling->FChecked = false;
  }
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) {
    throw EListError(Format("List index out of bounds (%d)", Index));
  }
  return FItems[std::size_t(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  // FMenu is set on a menu's root item, which cannot become a submenu entry.
  if (Item->FParent || Item->FMenu) throw EMenuError("Menu inserted twice");
  // Stops a cycle, which would make the walk up FParent in Holds endless.
  if (Item == this || Item->Holds(this)) {
    throw EMenuError(Format("Menu item %s cannot hold itself", Item->Name().c_str()));
  }
  // Index equal to Count is allowed here, unlike in Items, and appends.
  if (Index < 0 || Index > Count()) {
    throw EListError(Format("List index out of bounds (%d)", Index));
  }
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
  // Items raises EListError for a bad index before anything is erased.
  TMenuItem* item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
  if (const int i = IndexOf(Item); i >= 0) Delete(i);
}

bool TMenuItem::Holds(const TMenuItem* Item) const {
  // Starts at the parent, so an item does not hold itself; Insert tests that case separately.
  for (const TMenuItem* p = Item->FParent; p; p = p->FParent) {
    if (p == this) return true;
  }
  return false;
}

void TMenuItem::Click() {
  if (FEnabled && FOnClick) FOnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // An item directly under a root item reports the menu, as SetParentComponent accepts a menu in
  // place of its root.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  TMenuItem* parent = dynamic_cast<TMenuItem*>(Value);
  if (auto* menu = dynamic_cast<TPopupMenu*>(Value)) parent = menu->Items();
  if (Value && !parent) {
    throw EInvalidOperation(Format("%s (%s) cannot hold the menu item %s", Value->Name().c_str(),
                                   Value->ClassName().c_str(), Name().c_str()));
  }
  // Leaves the old parent first, because Insert refuses an item that still has one. A null Value
  // stops after this step.
  if (FParent) FParent->Remove(this);
  if (parent) parent->Add(this);
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TMenuItem* item : FItems) {
    if (item->Owner() == Root) Proc(item);
  }
}

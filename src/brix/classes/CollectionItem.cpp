/*
 * Ties an item's lifetime to its place in a collection: construction joins, destruction leaves,
 * and SetCollection does one after the other. The item stores no position; Index searches the
 * collection's vector, so it stays right when neighbours come and go, at a linear cost.
 */
#include <brix/classes/CollectionItem.h>

#include <brix/classes/Collection.h>
#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TCollectionItem::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TCollectionItem, TPersistent>("TCollectionItem");
  return &Meta;
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  // RemoveItem nulls FCollection and notifies the old collection before the new one takes the
  // item.
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) {
    Value->InsertItem(this);
    Value->Changed();
  }
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == this) return int(i);
  }
  return -1;
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  // An item outside a collection has index -1 and ignores the call, whatever Value is.
  if (current < 0 || Value == current) return;
  FCollection->MoveItem(current, Value);
  Changed(true);
}

AnsiString TCollectionItem::DisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

AnsiString TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + Format("[%d]", Index());
}

void TCollectionItem::Changed(bool AllItems) {
  // Tests the count itself because TCollection::Changed can only report the whole list, not a
  // single item.
  if (FCollection && FCollection->FUpdateCount == 0) {
    FCollection->Update(AllItems ? nullptr : this);
  }
}

/*
 * Creates, orders and frees the items of a collection and turns changes into calls of Update.
 * Items join through InsertItem and leave through RemoveItem, which the item's own constructor and
 * destructor call, so deleting an item is enough to unlink it. FUpdateCount gates the
 * notifications: above 0 Changed stays silent, and the EndUpdate that reaches 0 reports the whole
 * list once.
 */
#include <brix/classes/Collection.h>

#include <algorithm>
#include <cassert>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TCollection::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TCollection, TPersistent>("TCollection");
  return &Meta;
}

const TMetaClass* TOwnedCollection::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TOwnedCollection, TCollection>("TOwnedCollection");
  return &Meta;
}

TCollection::TCollection(const TMetaClass* ItemClass) : FItemClass(ItemClass) {
  assert(ItemClass && ItemClass->CanCreateItem());
}

TCollection::~TCollection() {
  // With the count already at 1, Clear's bracket goes to 2 and back to 1, so the virtual Update is
  // not called during destruction.
  FUpdateCount = 1;
  Clear();
}

void TCollection::IndexError(int Index) {
  throw EListError(Format("List index out of bounds (%d)", Index));
}

TCollectionItem* TCollection::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return FItems[std::size_t(Index)];
}

TCollectionItem* TCollection::Add() { return FItemClass->CreateItem(this); }

TCollectionItem* TCollection::Insert(int Index) {
  // Checked before Add, so a bad index leaves no stray item behind. Index may equal Count: with 3
  // items, Insert(3) puts the new item at 3 and SetIndex has nothing to move.
  if (Index < 0 || Index > Count()) IndexError(Index);
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) { delete GetItem(Index); }

// Each deleted item erases itself from FItems through RemoveItem, which is what ends the loop.
// Going from the back avoids shifting the rest. An empty list returns early and notifies nothing.
void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) delete FItems.back();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems) {
    if (item->FID == ID) return item;
  }
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  assert(FUpdateCount > 0 && "EndUpdate without BeginUpdate");
  if (--FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

namespace {

// Closes an update bracket also when an exception leaves it.
class TUpdateBracket {
 public:
  explicit TUpdateBracket(TCollection& C) : FCollection(C) { C.BeginUpdate(); }
  // Closing notifies, and a notification may throw, so the normal path closes
  // explicitly and lets it through; unwinding only drops the count.
  void Close() {
    // Cleared first: if the notification throws, the destructor must not end the same bracket a
    // second time.
    FOpen = false;
    FCollection.EndUpdate();
  }
  ~TUpdateBracket() {
    if (!FOpen) return;
    try {
      FCollection.EndUpdate();
    } catch (...) {
      // Another exception is already on its way out.
    }
  }
  TUpdateBracket(const TUpdateBracket&) = delete;
  TUpdateBracket& operator=(const TUpdateBracket&) = delete;

 private:
  TCollection& FCollection;
  bool FOpen = true;
};

}  // namespace

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning to itself would clear the items before they could be copied.
  if (source == this) return;
  // Brackets nest: the count goes to 1 here, Clear takes it to 2 and back to 1, and Close brings
  // it to 0 for a single Update.
  TUpdateBracket bracket(*this);
  Clear();
  for (int i = 0; i < source->Count(); ++i) Add()->Assign(source->GetItem(i));
  bracket.Close();
}

AnsiString TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  const AnsiString ownerPath = owner->GetNamePath();
  const AnsiString prop = PropName();
  if (ownerPath.empty() || prop.empty()) return ClassName();
  return ownerPath + "." + prop;
}

// Finds the property by identity: the owner's object properties are read in turn until one yields
// this very collection.
AnsiString TCollection::PropName() {
  TPersistent* owner = GetOwner();
  if (!owner) return "";
  for (const TPropInfo* prop : owner->ClassType()->Properties()) {
    const auto* objectProp = dynamic_cast<const TObjectPropInfo*>(prop);
    if (objectProp && objectProp->GetObject(owner) == this) return prop->Name();
  }
  return "";
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // IDs are not reused after a removal, and an item that moves here from another collection gets a
  // new one.
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  std::erase(FItems, Item);
  // Unlinked before Changed, so Update sees a list without the item.
  Item->FCollection = nullptr;
  Changed();
}

// To is the final position, counted after the removal: moving 0 to 2 in A B C D gives B C D, then
// B C A D. From is not checked and must come from Index().
void TCollection::MoveItem(int From, int To) {
  if (To < 0 || To >= Count()) IndexError(To);
  TCollectionItem* item = FItems[std::size_t(From)];
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, item);
}

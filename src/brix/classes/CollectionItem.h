// One item of a TCollection.
#pragma once

#include <brix/classes/Persistent.h>

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  // Appends the item to Collection (when not null). The notification that
  // follows an addition comes from TCollection::Add / Insert and the
  // definition reader once the whole item is built, so that Update sees it
  // complete; code that news an item directly calls Collection->Changed().
  explicit TCollectionItem(TCollection* Collection);
  // Leaves the collection, which then notifies (Update(nullptr)) unless an
  // update bracket is open.
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (or none); both are notified.
  void SetCollection(TCollection* Value);
  int Index() const;
  // Moves the item within its collection, then Changed(true); raises
  // EListError for an index outside the list.
  void SetIndex(int Value);
  int ID() const { return FID; }
  // The name design tools show: the class name unless overridden.
  virtual AnsiString DisplayName() const;
  TPersistent* GetOwner() override;
  AnsiString GetNamePath() override;

 protected:
  // Tells the collection about a change of this item (AllItems false) or of
  // the whole list (true); nothing while an update bracket is open.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

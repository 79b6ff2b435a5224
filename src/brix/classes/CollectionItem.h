/// @file
/// One item of a TCollection.
#pragma once

#include <brix/classes/Persistent.h>

class TCollection;

/// The base of the items a TCollection holds; it belongs to one collection
/// at a time, which frees it.
class TCollectionItem : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// Appends the item to Collection (when not null). The notification that
  /// follows an addition comes from TCollection::Add / Insert and the
  /// definition reader once the whole item is built, so that Update sees it
  /// complete; code that news an item directly calls Collection->Changed().
  explicit TCollectionItem(TCollection* Collection);
  /// Leaves the collection, which then notifies (Update(nullptr)) unless an
  /// update bracket is open.
  ~TCollectionItem() override;

  /// The collection the item is in, or null.
  TCollection* Collection() const { return FCollection; }
  /// Moves the item to another collection (or none); both are notified.
  void SetCollection(TCollection* Value);
  /// The item's position in its collection, -1 outside any.
  int Index() const;
  /// Moves the item within its collection, then Changed(true); raises
  /// EListError for an index outside the list.
  void SetIndex(int Value);
  /// A number unique within the collection, kept when the item moves.
  int ID() const { return FID; }
  /// The name design tools show: the class name unless overridden.
  virtual AnsiString DisplayName() const;
  /// The collection.
  TPersistent* GetOwner() override;
  /// The collection's name path and the index: "BrixStatusBar1.Panels[3]".
  AnsiString GetNamePath() override;

 protected:
  /// Tells the collection about a change of this item (AllItems false) or of
  /// the whole list (true); nothing while an update bracket is open.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

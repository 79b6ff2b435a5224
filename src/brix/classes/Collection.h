/// @file
/// An owned list of items of one class with change notification and update
/// brackets.
#pragma once

#include <vector>

#include <brix/classes/CollectionItem.h>

/// A list of items of one TCollectionItem class that it creates and frees,
/// published as a Collection property and told of every change (Update).
class TCollection : public TPersistent {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// ItemClass must have the item constructor T(TCollection*).
  explicit TCollection(const TMetaClass* ItemClass);
  /// Frees the items with the update count held, so nothing is notified.
  ~TCollection() override;

  /// The class Add creates items of.
  const TMetaClass* ItemClass() const { return FItemClass; }
  /// The number of items.
  int Count() const { return int(FItems.size()); }
  /// The item at Index. Raises EListError "List index out of bounds (%d)" for
  /// a bad index.
  ///@{
  TCollectionItem* GetItem(int Index) const;
  TCollectionItem* Items(int Index) const { return GetItem(Index); }
  ///@}
  /// Creates an item of the item class at the end; it notifies once built.
  TCollectionItem* Add();
  /// Add, then move the new item to Index (0 to Count; EListError otherwise).
  TCollectionItem* Insert(int Index);
  /// Frees the item at Index (raises EListError for a bad index).
  void Delete(int Index);
  /// Frees every item inside one update bracket.
  void Clear();
  /// The item with the given ID (IDs count up from 0 as items join), or null.
  TCollectionItem* FindItemID(int ID) const;

  /// An update bracket: changes inside it notify nothing. The EndUpdate that
  /// brings the count back to 0 calls Update(nullptr) once.
  ///@{
  void BeginUpdate();
  void EndUpdate();
  ///@}
  /// How many update brackets are open.
  int UpdateCount() const { return FUpdateCount; }

  /// From another collection: inside one bracket clear, then add an item per
  /// source item and Assign it. Other sources go to the inherited Assign.
  void Assign(TPersistent* Source) override;
  /// The owner's name path and the property name ("BrixStatusBar1.Panels"),
  /// or the class name when either is unknown.
  AnsiString GetNamePath() override;
  /// The name of the owner's property that holds this collection, or "".
  AnsiString PropName();

  /// Update(nullptr) unless an update bracket is open.
  void Changed();

 protected:
  /// Called for every change; Item is the changed item or null for the whole
  /// list. Does nothing in the base.
  virtual void Update(TCollectionItem* Item);

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(int From, int To);
  [[noreturn]] static void IndexError(int Index);

  const TMetaClass* FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
};

/// A collection that knows its owner (for GetOwner and GetNamePath).
class TOwnedCollection : public TCollection {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// A collection of ItemClass items that AOwner holds.
  TOwnedCollection(TPersistent* AOwner, const TMetaClass* ItemClass)
      : TCollection(ItemClass), FOwner(AOwner) {}
  /// The object that holds the collection.
  TPersistent* GetOwner() override { return FOwner; }

 private:
  TPersistent* FOwner;
};

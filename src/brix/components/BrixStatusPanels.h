/// @file
/// The panels of a TBrixStatusBar in display order. Every change repaints the
/// whole bar.
#pragma once

#include <brix/classes/Collection.h>
#include <brix/components/BrixStatusPanel.h>

class TBrixStatusBar;

/// The bar's panels (TBrixStatusBar::Panels), a collection of
/// TBrixStatusPanel items.
class TBrixStatusPanels : public TCollection {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// StatusBar owns the collection and is never null.
  explicit TBrixStatusPanels(TBrixStatusBar* StatusBar);

  /// The panel at Index. Raises EListError "List index out of bounds (%d)"
  /// for a bad index.
  ///@{
  TBrixStatusPanel* GetItem(int Index) const;
  TBrixStatusPanel* Items(int Index) const { return GetItem(Index); }
  ///@}
  /// A new panel at the end (which repaints the bar).
  TBrixStatusPanel* Add() { return static_cast<TBrixStatusPanel*>(TCollection::Add()); }

  /// The status bar.
  TPersistent* GetOwner() override;

 protected:
  /// The item is not looked at: any change repaints the whole bar.
  void Update(TCollectionItem* Item) override;

 private:
  TBrixStatusBar* FStatusBar;
};

/*
 * Ties the panels to their bar. The constructor names TBrixStatusPanel as the item class, which
 * the cast in GetItem relies on, and Update passes each change on to the bar, which must therefore
 * outlive any change to the collection.
 */
#include <brix/components/BrixStatusPanels.h>

#include <cassert>

#include <brix/classes/MetaClassBuilder.h>
#include <brix/components/BrixStatusBar.h>

const TMetaClass* TBrixStatusPanels::StaticClass() {
  static const TMetaClass Meta =
      TMetaClassBuilder<TBrixStatusPanels, TCollection>("TBrixStatusPanels");
  return &Meta;
}

TBrixStatusPanels::TBrixStatusPanels(TBrixStatusBar* StatusBar)
    : TCollection(TBrixStatusPanel::StaticClass()), FStatusBar(StatusBar) {
  assert(StatusBar);
}

TBrixStatusPanel* TBrixStatusPanels::GetItem(int Index) const {
  return static_cast<TBrixStatusPanel*>(TCollection::GetItem(Index));
}

TPersistent* TBrixStatusPanels::GetOwner() { return FStatusBar; }

void TBrixStatusPanels::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  FStatusBar->Repaint();
  FStatusBar->PanelsChanged(Item);
}

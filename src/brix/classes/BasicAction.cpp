/*
 * Builds the metaclass of actions on first use, with TComponent as its base.
 */
#include <brix/classes/BasicAction.h>

#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TBasicAction::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TBasicAction, TComponent>("TBasicAction");
  return &Meta;
}

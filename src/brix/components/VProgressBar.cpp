/*
 * Defines a progress bar that differs from its base in one message: the metaclass binds
 * WM_ERASEBKGND to an empty handler. Register passes the metaclass itself, RegisterUnitClasses a
 * name and the function that returns it.
 */
#include <brix/components/VProgressBar.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TVProgressBar::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TVProgressBar, TProgressBar>("TVProgressBar")
                                     .Message(WM_ERASEBKGND, &TVProgressBar::WMEraseBkgnd);
  return &Meta;
}

TVProgressBar::TVProgressBar(TComponent* AOwner) : TProgressBar(AOwner) {}

TVProgressBar::~TVProgressBar() = default;

void TVProgressBar::WMEraseBkgnd(TMessage&) {}

namespace Vprogressbar {

void Register() { RegisterComponents("Win32", {TVProgressBar::StaticClass()}); }

void RegisterUnitClasses() { RegisterClass("TVProgressBar", &TVProgressBar::StaticClass); }

}  // namespace Vprogressbar

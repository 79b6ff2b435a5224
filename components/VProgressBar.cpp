/*
 * A progress bar that drops WM_ERASEBKGND and leaves other messages to TProgressBar, so no
 * separate background erase precedes its painting. The class registers itself during static
 * initialisation.
 */
#include "VProgressBar.h"

#include "ClassRegistry.h"
#include "MetaClassBuilder.h"

namespace {

// The comma expression runs the registration for its effect and then yields true.
const bool kRegistered = (Vprogressbar::RegisterUnitClasses(), true);

}  // namespace

const TMetaClass* TVProgressBar::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TVProgressBar, TProgressBar>("TVProgressBar");
  return &Meta;
}

TVProgressBar::TVProgressBar(TComponent* AOwner) : TProgressBar(AOwner) { (void)kRegistered; }

TVProgressBar::~TVProgressBar() = default;

void TVProgressBar::Dispatch(void* Message) {
  // The whole 32-bit message number is compared.
  if (*static_cast<const UINT*>(Message) == WM_ERASEBKGND) return;
  TProgressBar::Dispatch(Message);
}

namespace Vprogressbar {

void Register() { RegisterComponents("Win32", {TVProgressBar::StaticClass()}); }

void RegisterUnitClasses() { RegisterClass(TVProgressBar::StaticClass()); }

}  // namespace Vprogressbar

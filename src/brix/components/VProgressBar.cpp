#include <brix/components/VProgressBar.h>

#include <brix/classes/ClassRegistry.h>
#include <brix/classes/MetaClassBuilder.h>

const TMetaClass* TVProgressBar::StaticClass() {
  static const TMetaClass Meta = TMetaClassBuilder<TVProgressBar, TProgressBar>("TVProgressBar");
  return &Meta;
}

TVProgressBar::TVProgressBar(TComponent* AOwner) : TProgressBar(AOwner) {}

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

/// @file
/// The standard progress bar that never erases its background: erase requests
/// are dropped before the inherited handling sees them, so the bar's area is
/// painted only by the native progress window itself.
#pragma once

#include <brix/vcl/ProgressBar.h>

/// A TProgressBar whose window never erases its background: only the
/// native progress window paints the bar's area. The demo puts one inside
/// the status bar.
class TVProgressBar : public TProgressBar {
 public:
  static const TMetaClass* StaticClass();
  const TMetaClass* ClassType() const override { return StaticClass(); }

  /// The progress bar's own defaults, nothing else.
  explicit TVProgressBar(TComponent* AOwner);
  ~TVProgressBar() override;

 protected:
  /// WM_ERASEBKGND (declared in the metaclass, in place of the inherited
  /// erase): returns at once with the record untouched.
  void WMEraseBkgnd(TMessage& Message);
};

/// The progress bar's unit: its registration.
namespace Vprogressbar {

/// Places TVProgressBar on the palette page "Win32".
void Register();

/// Registers TVProgressBar with the class registry so that definitions can
/// name it. Runs at start-up in every program
/// linked through the Brix::Components target or the brix-components
/// pkg-config file; calling it again is harmless.
void RegisterUnitClasses();

}  // namespace Vprogressbar

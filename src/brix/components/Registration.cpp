// Makes both units' classes, and the platform's controls a definition may
// name (TLabel), known by name when the program starts, so that a window
// definition read at run time can name them even in a program that never
// mentions them in its code.
//
// In an archive this file would be left out of such a program: nothing refers
// to it. So the library's link interface (the CMake target and the pkg-config
// file) asks the linker for brix_register_components, which keeps it in.

#include <brix/classes/ClassRegistry.h>
#include <brix/components/BrixStatusBar.h>
#include <brix/components/VProgressBar.h>
#include <brix/vcl/Label.h>

extern "C" void brix_register_components() {
  Brixstatusbar::RegisterUnitClasses();
  Vprogressbar::RegisterUnitClasses();
  RegisterClass("TLabel", &TLabel::StaticClass);
}

namespace {

const bool kRegistered = (brix_register_components(), true);

}  // namespace

// Picks the display when the program first needs one.
//
// In an archive this file would be left out of a program that never names
// it, so the library's link interface (the CMake target and the pkg-config
// file) asks the linker for brix_register_platform, which keeps it in.

#include <brix/platform/Platform.h>

#include <brix/windows/WindowSystem.h>
#include <brix/windows/x11/OpenX11Display.h>

namespace win {

std::unique_ptr<Display> OpenPlatformDisplay() { return OpenX11Display(); }

}  // namespace win

extern "C" void brix_register_platform() { win::SetDisplayOpener(win::OpenPlatformDisplay); }

namespace {

const bool kRegistered = (brix_register_platform(), true);

}  // namespace

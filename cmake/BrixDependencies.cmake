# The system libraries the layers build on, as imported targets
# PkgConfig::BRIX_<NAME>. Used by the build and by the installed package.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BRIX_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(BRIX_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(BRIX_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(BRIX_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(BRIX_X11 REQUIRED IMPORTED_TARGET x11 xext xcursor)
# The Wayland display's cursor shapes, read from the theme one by one.
pkg_check_modules(BRIX_XCURSOR REQUIRED IMPORTED_TARGET xcursor)

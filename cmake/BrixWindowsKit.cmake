# The development kit for Windows programs built with mingw-w64: a ZIP made
# by `cpack -G ZIP` in the Windows build folder, to be unpacked anywhere.
#   include/brix/...        the headers of the layers that build for Windows
#   lib/libbrix-*.a         their static libraries
#   lib/cmake/Brix          the CMake package Brix (Brix::Components with
#                           the Windows display), relative to its own place
#   share/brix/skins        the default skin (Brix_SKIN_DIR), from resources/
#   examples/, docs/, README.md, LICENSE
# No pkg-config file. scripts/check-windows.sh builds a program against the
# unpacked kit and runs it under Wine.
include(cmake/BrixPackageExport.cmake)
brix_install_package(cmake/BrixWindowsConfig.cmake.in)

# The examples as they are in the tree (their Makefiles use pkg-config,
# which the kit does not have: their CMake files are the way here), the
# documents with the README's links kept.
# The folder's own CMakeLists.txt builds them inside this tree: left out.
install(DIRECTORY examples/ DESTINATION examples REGEX "/examples/CMakeLists[.]txt$" EXCLUDE)
file(GLOB brix_kit_docs docs/*.md)
install(FILES ${brix_kit_docs} docs/screenshot.png DESTINATION docs)
install(FILES README.md LICENSE DESTINATION .)


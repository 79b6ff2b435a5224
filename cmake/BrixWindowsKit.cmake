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
include(CMakePackageConfigHelpers)

get_property(layers GLOBAL PROPERTY BRIX_LAYERS)
install(TARGETS ${layers} brix_components_platform EXPORT BrixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Brix)
install(EXPORT BrixTargets NAMESPACE Brix:: DESTINATION ${config_dir})
configure_package_config_file(cmake/BrixWindowsConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
  INSTALL_DESTINATION ${config_dir}
  PATH_VARS BRIX_INSTALL_SKINDIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake
        DESTINATION ${config_dir})

# The examples as they are in the tree (their Makefiles use pkg-config,
# which the kit does not have: their CMake files are the way here), the
# documents with the README's links kept.
# The folder's own CMakeLists.txt builds them inside this tree: left out.
install(DIRECTORY examples/ DESTINATION examples REGEX "/examples/CMakeLists[.]txt$" EXCLUDE)
file(GLOB brix_kit_docs docs/*.md)
install(FILES ${brix_kit_docs} docs/screenshot.png DESTINATION docs)
install(FILES README.md LICENSE DESTINATION .)


# Install rules: the layers with their headers, the CMake package Brix, the
# pkg-config file brix-components, and (from their own folders) the demo,
# the default skin and the desktop files.
include(cmake/BrixPackageExport.cmake)
brix_install_package(cmake/BrixConfig.cmake.in cmake/BrixDependencies.cmake)

# pkg-config: the prefix is written when the files are installed, so that
# cmake --install --prefix puts its own there and pkg-config prints plain
# paths (skindir as <prefix>/share/brix/skins). A static library needs its
# system libraries on every link line, a shared one only on its own.
set(BRIX_PC_PREFIX "@BRIX_PC_INSTALL_PREFIX@")
if(BUILD_SHARED_LIBS)
  set(BRIX_PC_REQUIRES_SUFFIX ".private")
else()
  set(BRIX_PC_REQUIRES_SUFFIX "")
endif()
configure_file(cmake/brix-components.pc.in ${CMAKE_CURRENT_BINARY_DIR}/brix-components.pc.in @ONLY)
install(CODE "
  set(BRIX_PC_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/brix-components.pc.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/brix-components.pc\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brix-components.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

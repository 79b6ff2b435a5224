# Install rules: the layers with their headers, the CMake package Brix, the
# pkg-config file brix-components, and (from their own folders) the demo,
# the default skin and the desktop files.
include(CMakePackageConfigHelpers)

get_property(layers GLOBAL PROPERTY BRIX_LAYERS)
install(TARGETS ${layers} brix_components_platform EXPORT BrixTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Brix)
install(EXPORT BrixTargets NAMESPACE Brix:: DESTINATION ${config_dir})
configure_package_config_file(cmake/BrixConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
  INSTALL_DESTINATION ${config_dir}
  PATH_VARS BRIX_INSTALL_SKINDIR)
# 0.x releases keep compatibility within a minor version only.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake
              cmake/BrixDependencies.cmake
        DESTINATION ${config_dir})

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

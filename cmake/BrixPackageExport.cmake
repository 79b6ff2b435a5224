# brix_install_package(CONFIG_IN [EXTRA_FILE ...]): installs the layers with
# their headers and the CMake package Brix: its targets (Brix::...), the
# BrixConfig.cmake made from CONFIG_IN (relative to its own place, with
# Brix_SKIN_DIR), its version file (0.x releases keep compatibility within a
# minor version only) and the extra files, in lib/cmake/Brix.
include(CMakePackageConfigHelpers)

function(brix_install_package config_in)
  get_property(layers GLOBAL PROPERTY BRIX_LAYERS)
  install(TARGETS ${layers} brix_components_platform EXPORT BrixTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Brix)
  install(EXPORT BrixTargets NAMESPACE Brix:: DESTINATION ${config_dir})
  configure_package_config_file(${config_in} ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
    INSTALL_DESTINATION ${config_dir}
    PATH_VARS BRIX_INSTALL_SKINDIR)
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/BrixConfig.cmake
                ${CMAKE_CURRENT_BINARY_DIR}/BrixConfigVersion.cmake ${ARGN}
          DESTINATION ${config_dir})
endfunction()

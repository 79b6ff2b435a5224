# The Windows build's one CPack configuration, for its two packages: the
# development kit (cpack -G ZIP, BrixWindowsKit.cmake) and the demo's
# installer (cpack -G NSIS, BrixWindowsInstaller.cmake). What differs between
# them (the package's name, its file and the install component it takes) is
# set per generator when cpack runs, in the file written below.
set(CPACK_GENERATOR ZIP NSIS)
# The values reach the NSIS script as written (backslashes and $).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_VENDOR "the TBrixStatusBar authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(BRIX_CPACK_BUILD_DIR ${PROJECT_BINARY_DIR})
configure_file(cmake/BrixWindowsCPackGenerators.cmake.in
               ${PROJECT_BINARY_DIR}/BrixWindowsCPackGenerators.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/BrixWindowsCPackGenerators.cmake)
include(CPack)

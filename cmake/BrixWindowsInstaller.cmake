# The demo's installer for Windows: `cpack -G NSIS` in a Windows build folder
# (Debian's nsis package provides makensis). It installs BrixDemo.exe, which
# carries its own icon, manifest and version information, into
# Program Files\Brix Demo (64-bit), a Start-menu shortcut to it, and an
# uninstaller registered under the system's Uninstall key. Silent runs take
# /S, and /D=folder for another folder. scripts/check-windows.sh builds it
# and installs, runs and uninstalls the demo under Wine.
#
# The installer holds the component BrixDemo alone: the demo program, not the
# development kit the Windows build's other install rules install.
install(TARGETS BrixDemo RUNTIME DESTINATION . COMPONENT BrixDemo)

# What differs from the development kit's package (its name, file name and
# component) is set per generator in BrixWindowsCPack.cmake.
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Brix Demo")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "BrixDemo")
set(CPACK_STRIP_FILES ON)

# Our copy of CMake's NSIS template, which makes 64-bit programs (see its
# head); installed into the 64-bit Program Files.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Brix Demo")
set(CPACK_NSIS_DISPLAY_NAME "Brix Demo ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME "BrixDemo.exe")
# The shortcut, in the Start-menu folder the installer makes (the program sits
# at the folder's root, not in bin\ where CPACK_PACKAGE_EXECUTABLES points).
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    [=[CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Brix Demo.lnk" "$INSTDIR\BrixDemo.exe"]=])
set(CPACK_NSIS_DELETE_ICONS_EXTRA [=[Delete "$SMPROGRAMS\$MUI_TEMP\Brix Demo.lnk"]=])

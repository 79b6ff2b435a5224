# The Debian package `brix`: `cpack -G DEB` in a build folder configured with
# -DCMAKE_INSTALL_PREFIX=/usr and -DBRIX_STATIC_DEPS=OFF (Debian wants no
# copies of system libraries linked into its programs). It holds whatever the install rules install
# (the layers' archives and headers, the CMake package, the pkg-config file,
# the default skin, the demo with its desktop files and manual page) plus the
# copyright and changelog files a Debian package carries.
# scripts/check-package.sh builds it, lints it and runs the demo from it.

set(CPACK_PACKAGE_NAME brix)
set(CPACK_PACKAGE_VENDOR "the TBrixStatusBar authors")
# The project has no public address yet: example.org is a placeholder.
set(CPACK_PACKAGE_CONTACT "TBrixStatusBar authors <brix@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image-drawn status bar and progress bar components for X11")
set(CPACK_PACKAGE_DESCRIPTION [=[
TBrixStatusBar is a status bar drawn entirely from images: a stretched
background, panels with a picture and one line of text, alpha-blended
separators and a size grip that resizes the window. TVProgressBar is a
progress bar that never erases its background.

This package holds the C++20 static libraries of both components and of the
platform layer under them (component framework, graphics with BMP and ICO
codecs, an X11 window system), their headers, the CMake package Brix and the
pkg-config file brix-components, the default skin as BMP and ICO files, and
the demo program BrixDemo with its desktop launcher.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The demo's shared libraries are found by dpkg-shlibdeps; programs built on
# the archives and headers need the development packages of the system
# libraries they link, pkg-config to find them, and a font for text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Wayland display opens its libraries when it is chosen (dpkg-shlibdeps
# does not see them): without them the demo runs on X11.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libwayland-client0, libxkbcommon0, libdecor-0-0")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libpixman-1-dev, libfreetype-dev, libfontconfig-dev, libpng-dev, libx11-dev, libxext-dev, libxcursor-dev, pkgconf | pkg-config, fonts-noto-core | fonts-dejavu-core")

# Debian's copyright file (machine-readable, with the licence text) and
# changelog, put into the package's documentation folder when the DEB is
# made; other installs have LICENSE beside the sources.
set(CPACK_DEBIAN_CHANGELOG_DATE "Tue, 15 Dec 2026 13:25:00 +0000")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " license "${license}")
set(debian_doc ${PROJECT_BINARY_DIR}/debian-doc)
file(CONFIGURE OUTPUT ${debian_doc}/copyright @ONLY CONTENT [=[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @CPACK_PACKAGE_NAME@
Upstream-Contact: @CPACK_PACKAGE_CONTACT@

Files: *
Copyright: 2026 the TBrixStatusBar authors
License: MIT

License: MIT
 @license@
]=])
file(CONFIGURE OUTPUT ${debian_doc}/changelog.Debian @ONLY CONTENT [=[
@CPACK_PACKAGE_NAME@ (@PROJECT_VERSION@-@CPACK_DEBIAN_PACKAGE_RELEASE@) unstable; urgency=medium

  * Package of the libraries, headers, default skin and demo.

 -- @CPACK_PACKAGE_CONTACT@  @CPACK_DEBIAN_CHANGELOG_DATE@
]=])
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/BrixDebianDoc.cmake @ONLY CONTENT [=[
if(CPACK_GENERATOR STREQUAL "DEB")
  set(doc "$ENV{DESTDIR}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
  file(MAKE_DIRECTORY ${doc})
  file(COPY_FILE "@debian_doc@/copyright" "${doc}/copyright")
  # -n keeps the name and time out of the header: the same text, the same bytes.
  execute_process(COMMAND gzip -9n INPUT_FILE "@debian_doc@/changelog.Debian"
                  OUTPUT_FILE "${doc}/changelog.Debian.gz" COMMAND_ERROR_IS_FATAL ANY)
endif()
]=])
set(CPACK_INSTALL_SCRIPTS ${PROJECT_BINARY_DIR}/BrixDebianDoc.cmake)

include(CPack)

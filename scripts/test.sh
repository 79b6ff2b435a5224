#!/usr/bin/env bash
# Builds everything and runs every check:
#  1. the normal build (warnings as errors) and every test;
#  2. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer;
#  3. Release builds with GCC (as a user builds it, with the defaults) and
#     with clang; the GCC one is installed into a temporary prefix and the
#     examples are built and run from there (find_package and pkg-config);
#     a Debug build of shared libraries;
#  4. the Debian package: built, linted, unpacked and its demo started;
#  5. the API reference, which must build without warnings;
#  6. the Windows cross-build (what builds there so far) and its tests under
#     Wine, in a fresh prefix;
#  7. every fuzz target for a minute.
# X11 tests run on the current display, or on a private Xvfb when there is none.
# Wayland tests (label "wayland") each start a private headless sway or weston
# (scripts/with-wayland.sh) and run without DISPLAY, in both ctest runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Font caches brought up to date first: a test that runs a program short of
# memory must find them valid, or fontconfig rescans a changed font folder
# there and may store what little it read as that folder's cache.
fc-cache

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIX_WERROR=ON >/dev/null
ninja -C build -j "$jobs"
scripts/with-display.sh ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON -DBRIX_WERROR=ON >/dev/null
ninja -C build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/with-display.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/check-install.sh build-release
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF -DBRIX_WERROR=ON >/dev/null
ninja -C build-clang -j "$jobs"
# Shared libraries (a Debug build): each carries its versioned SONAME and the
# demo loads them by it.
cmake -S . -B build-shared -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_SHARED_LIBS=ON \
  -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF -DBRIX_WERROR=ON >/dev/null
ninja -C build-shared -j "$jobs"
for layer in base classes graphics windows headless x11 wayland atspi platform vcl components; do
  readelf -d "build-shared/src/libbrix-$layer.so" >build-shared/dynamic.txt
  grep -q "Library soname: \[libbrix-$layer.so.0.4\]" build-shared/dynamic.txt ||
    { echo "libbrix-$layer.so has no versioned SONAME" >&2; exit 1; }
done
ldd build-shared/app/BrixDemo >build-shared/ldd.txt
for layer in components platform x11; do
  grep -q "libbrix-$layer.so.0.4 => " build-shared/ldd.txt ||
    { echo "The demo does not load libbrix-$layer.so.0.4" >&2; exit 1; }
done
# The demo linked with the archives has its start-up code gathered
# (app/startup-order.ld) and keeps its hardening: position-independent,
# relocations read-only after start.
readelf -lSW build/app/BrixDemo >build/sections.txt
for wanted in " .text.startup_order " "GNU_RELRO" "DYN (Position-Independent Executable file)"; do
  grep -qF -- "$wanted" build/sections.txt ||
    { echo "build/app/BrixDemo: no \"$wanted\" (readelf -lSW)" >&2; exit 1; }
done
# The Wayland display opens its system libraries when it is chosen: no demo,
# shared or linked with the archives, loads them at start.
ldd build/app/BrixDemo >build/ldd.txt
for list in build-shared/ldd.txt build/ldd.txt; do
  [ -s "$list" ] || { echo "$list is empty" >&2; exit 1; }
  if grep -E "lib(wayland-client|wayland-cursor|xkbcommon|decor-0)[.]so" "$list"; then
    echo "A demo ($list) loads the Wayland libraries at start" >&2
    exit 1
  fi
done

scripts/check-package.sh build-package

cmake --build build --target docs

scripts/check-windows.sh build-win build

scripts/fuzz.sh 60

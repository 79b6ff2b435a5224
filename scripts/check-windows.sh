#!/usr/bin/env bash
# Cross-builds the library and the demo for 64-bit Windows with mingw-w64 and
# runs under Wine, in a fresh prefix in a temporary folder: the console check
# that reads the demo's stored window definition, the unit tests of every
# layer that builds there (each with its filter from the build, see
# tests/wine/filters.txt), the Windows text tests and the check of the
# demo's Windows resources; then, on a private Xvfb, the Win32 display's
# test, driven from the system's side.
# Then the end-to-end tests under Wine (tests/e2e/WineDemoE2ETest.cpp and
# WineMenuE2ETest.cpp, a Linux program built in the native build folder) on a
# private Xvfb: the demo, and a program's popup menu and hint.
# Usage: scripts/check-windows.sh [Windows build folder, default build-win]
#                                 [native build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-win}"
native="${2:-build}"
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64

cmake --no-warn-unused-cli -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DBRIX_WERROR=ON >/dev/null
ninja -C "$build" -j "${BRIX_JOBS:-$(nproc)}"

# Debian's wine64 has no launcher on the PATH: its loader is in /usr/lib/wine.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
for tool in "$wine" "$wineserver"; do
  [ -x "$tool" ] || { echo "Wine is not installed: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# The wine server of the prefix outlives the program by a few seconds: stop
# it before the prefix goes.
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT

dir="$build/tests/wine"
tests=(test_base test_classes test_graphics test_windows test_vcl test_components test_gdi_text)
for exe in DefinitionCheck "${tests[@]}"; do
  [ -f "$dir/$exe.exe" ] || { echo "The build made no $dir/$exe.exe" >&2; exit 1; }
done
ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
start=$(date +%s%N)
"$wine" wineboot --init
echo "Wine: prefix made in $(ms "$start") ms"
start=$(date +%s%N)
"$wine" "$dir/DefinitionCheck.exe" resources/Unit1.dfm
echo "Wine: DefinitionCheck ran in $(ms "$start") ms"
for exe in "${tests[@]}"; do
  # Each program has its gtest filter (maybe empty) from the build.
  [ -f "$dir/$exe.filter" ] || { echo "The build wrote no $dir/$exe.filter" >&2; exit 1; }
  filter=$(cat "$dir/$exe.filter")
  start=$(date +%s%N)
  "$wine" "$dir/$exe.exe" ${filter:+"$filter"} >"$work/$exe.log" 2>&1 || { cat "$work/$exe.log"; exit 1; }
  passed=$(grep -F '[  PASSED  ]' "$work/$exe.log" || true)
  [ -n "$passed" ] || { cat "$work/$exe.log"; echo "$exe reported no result" >&2; exit 1; }
  echo "Wine: $exe ran in $(ms "$start") ms: $passed${filter:+ (filter: $filter)}"
done

# The demo and a program whose start-up fails, as Windows programs under Wine
# on an X server of their own, seen from outside by a Linux test program.
[ -f "$native/build.ninja" ] || { echo "No native build in $native (scripts/test.sh makes it)" >&2; exit 1; }
ninja -C "$native" test_e2e_wine
for exe in "$build/app/BrixDemo.exe" "$dir/StartupFailure.exe" "$dir/MenuProbe.exe" \
  "$dir/test_program_resources.exe" \
  "$dir/test_win32_display.exe" \
  "$native/tests/e2e/test_e2e_wine"; do
  [ -f "$exe" ] || { echo "The build made no $exe" >&2; exit 1; }
done
start=$(date +%s%N)
"$wine" "$dir/test_program_resources.exe" "$build/app/BrixDemo.exe" >"$work/resources.log" 2>&1 ||
  { cat "$work/resources.log"; exit 1; }
echo "Wine: the demo's resources read back in $(ms "$start") ms: $(grep -F '[  PASSED  ]' "$work/resources.log")"
# The programs so far ran without an X server, and so did the desktop
# process the wine server started for them: stop both, so that the next
# program starts them anew on the private Xvfb.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
BRIX_WINE_DESKTOP=0,0,1920,1080 scripts/with-xvfb.sh --screen 1920x1080x24 -- \
  "$wine" "$dir/test_win32_display.exe" >"$work/win32.log" 2>&1 ||
  { cat "$work/win32.log"; exit 1; }
echo "Wine: the Win32 display's test ran in $(ms "$start") ms: $(grep -F '[  PASSED  ]' "$work/win32.log")"

# The screen and desktop measures again inside a Wine desktop of another
# size than the X screen: what the display reports comes from the system.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
BRIX_WINE_DESKTOP=0,0,1500,900 scripts/with-xvfb.sh --screen 1920x1080x24 -- \
  "$wine" explorer /desktop=brixcheck,1500x900 "$dir/test_win32_display.exe" \
  --gtest_filter='*TheScreenIsThePrimaryMonitorAndTheDesktopTheVirtualScreen' \
  >"$work/win32-desktop.log" 2>&1 || { cat "$work/win32-desktop.log"; exit 1; }
passed=$(grep -F '[  PASSED  ] 1 test.' "$work/win32-desktop.log" || true)
[ -n "$passed" ] || { cat "$work/win32-desktop.log"; echo "the display's measures in a Wine desktop: no pass" >&2; exit 1; }
echo "Wine: the display's measures in a Wine desktop of 1500 x 900: $passed"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
BRIX_WINE="$wine" BRIX_WINDOWS_DEMO="$(realpath "$build/app/BrixDemo.exe")" \
  BRIX_WINDOWS_STARTUP_FAILURE="$(realpath "$dir/StartupFailure.exe")" \
  BRIX_WINDOWS_MENU_PROBE="$(realpath "$dir/MenuProbe.exe")" \
  scripts/with-xvfb.sh -- "$native/tests/e2e/test_e2e_wine"
echo "Wine: the end-to-end tests of the demo, its start-up failure and the menu probe ran in $(ms "$start") ms"

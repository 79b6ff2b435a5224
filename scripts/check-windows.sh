#!/usr/bin/env bash
# Cross-builds the library and the demo for 64-bit Windows with mingw-w64 and
# runs under Wine, in a fresh prefix in a temporary folder: the console check
# that reads the demo's stored window definition, the unit tests of every
# layer that builds there (each with its filter from the build, see
# tests/wine/filters.txt), the Windows text tests and the check of the
# demo's Windows resources; then, on a private Xvfb, the Win32 display's
# test, driven from the system's side, and the test of its accessible
# objects, read through the system's accessibility interface.
# Then the end-to-end tests under Wine (tests/e2e/WineDemoE2ETest.cpp,
# WineMenuE2ETest.cpp and WineAccessibilityE2ETest.cpp, a Linux program built
# in the native build folder) on a private Xvfb: the demo, a program's popup
# menu and hint, and the demo read by a screen reader's calls from another
# program.
# Then scaling, with Wine's DPI set to 192 in the same prefix: the Win32
# display's test of a per-monitor-aware program (tests/wine/Win32ScaleTest.cpp),
# and the end-to-end test of the demo built per-monitor aware beside the demo
# itself, unchanged (WineScaleE2ETest.cpp); the DPI goes back to 96 after.
# Then the demo's installer (NSIS): built, installed silently, its demo run
# from the installed folder, uninstalled; and the import tables of the
# shipped programs (system DLLs alone).
# Last, the development kit: its ZIP made by CPack and unpacked into a
# folder whose path has a space, an example built against it from outside the
# tree and its bar's pixels checked under Wine.
# Usage: scripts/check-windows.sh [Windows build folder, default build-win]
#                                 [native build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-win}"
native="${2:-build}"
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64 nsis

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
  "$dir/test_win32_display.exe" "$dir/test_win32_accessibility.exe" \
  "$dir/AccessibilityReader.exe" "$dir/test_win32_scale.exe" "$dir/PerMonitorDemo.exe" \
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
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
scripts/with-xvfb.sh -- "$wine" "$dir/test_win32_accessibility.exe" >"$work/win32-a11y.log" 2>&1 ||
  { cat "$work/win32-a11y.log"; exit 1; }
passed=$(grep -F '[  PASSED  ]' "$work/win32-a11y.log" || true)
[ -n "$passed" ] || { cat "$work/win32-a11y.log"; echo "test_win32_accessibility reported no result" >&2; exit 1; }
echo "Wine: the Win32 display's accessible objects were read in $(ms "$start") ms: $passed"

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
  BRIX_WINDOWS_ACCESSIBILITY_READER="$(realpath "$dir/AccessibilityReader.exe")" \
  scripts/with-xvfb.sh -- "$native/tests/e2e/test_e2e_wine" --gtest_filter='-WineScale.*'
echo "Wine: the end-to-end tests of the demo, its start-up failure, the menu probe and the demo's accessible tree ran in $(ms "$start") ms"

# Wine's DPI is its LogPixels, for the user and for the machine; each
# program reads it when it starts, so the wine server and its desktop
# process go with every change.
set_wine_dpi() {
  local key
  for key in 'HKCU\Control Panel\Desktop' \
    'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >"$work/reg.log" 2>&1 ||
      { cat "$work/reg.log"; echo "Cannot set $key LogPixels to $1" >&2; exit 1; }
  done
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
}
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
set_wine_dpi 192
start=$(date +%s%N)
BRIX_WINE_LOGPIXELS=192 scripts/with-xvfb.sh --screen 1920x1080x24 -- \
  "$wine" "$dir/test_win32_scale.exe" >"$work/win32-scale.log" 2>&1 ||
  { cat "$work/win32-scale.log"; exit 1; }
passed=$(grep -F '[  PASSED  ]' "$work/win32-scale.log" || true)
[ -n "$passed" ] || { cat "$work/win32-scale.log"; echo "test_win32_scale reported no result" >&2; exit 1; }
echo "Wine at 192 DPI: the Win32 display's scale test ran in $(ms "$start") ms: $passed"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
BRIX_WINE="$wine" BRIX_WINE_LOGPIXELS=192 BRIX_WINDOWS_DEMO="$(realpath "$build/app/BrixDemo.exe")" \
  BRIX_WINDOWS_PER_MONITOR_DEMO="$(realpath "$dir/PerMonitorDemo.exe")" \
  scripts/with-xvfb.sh -- "$native/tests/e2e/test_e2e_wine" \
  --gtest_filter='WineScale.*:WineDemo.OpensAtItsDesignedClientSizeWithTheStatusBarDrawn'
echo "Wine at 192 DPI: the per-monitor-aware demo at 2x and the demo at 1x, end to end, in $(ms "$start") ms"
set_wine_dpi 96

# The demo's installer (cmake/BrixWindowsInstaller.cmake), made by CPack with
# NSIS: a 64-bit program, run silently into a folder whose name has spaces;
# the program, its version information, the Start-menu shortcut and the
# Uninstall entry are there, the installed demo draws its bar (the end-to-end
# test of the demo, pointed at the installed .exe), and the silent uninstall
# takes all of it away again. Then the import tables of the shipped programs.
# The prefix's server ran the last programs on the Xvfb that is gone: stop it.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
objdump=$(command -v x86_64-w64-mingw32-objdump || command -v objdump || true)
[ -n "$objdump" ] || { echo "No objdump to read the programs' headers with" >&2; exit 1; }
start=$(date +%s%N)
(cd "$build" && cpack -G NSIS) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
installer=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$work/cpack.log")
[ -n "$installer" ] && [ -f "$installer" ] || { cat "$work/cpack.log"; echo "CPack made no installer" >&2; exit 1; }
echo "NSIS: $(basename "$installer") made in $(ms "$start") ms"
"$objdump" -f "$installer" >"$work/installer.head"
grep -q 'file format pei-x86-64' "$work/installer.head" ||
  { cat "$work/installer.head"; echo "$installer is not a 64-bit program" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "No project version in $build/CMakeCache.txt" >&2; exit 1; }
drive_c="$WINEPREFIX/drive_c"
folder_win='C:\Program Files\Brix Demo Test'
folder="$drive_c/Program Files/Brix Demo Test"
shortcut_folder="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brix Demo"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BrixDemo'
# /D= must come last and unquoted, spaces and all: Wine would quote an
# argument with spaces, cmd passes its command line on as it is. The wine
# server's end is the end of every program of the prefix, the installer's too.
cp "$installer" "$drive_c/BrixDemoSetup.exe"
start=$(date +%s%N)
timeout 120 "$wine" cmd /c "C:\\BrixDemoSetup.exe /S /D=$folder_win" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "The installer failed" >&2; exit 1; }
timeout 120 "$wineserver" -w
for file in "$folder/BrixDemo.exe" "$folder/Uninstall.exe" "$shortcut_folder/Brix Demo.lnk" \
  "$shortcut_folder/Uninstall.lnk"; do
  [ -f "$file" ] || { find "$drive_c" -ipath '*brix*'; echo "The installer made no $file" >&2; exit 1; }
done
"$wine" reg query "$uninstall_key" >"$work/uninstall-key.txt" 2>&1 ||
  { cat "$work/uninstall-key.txt"; echo "The installer registered no $uninstall_key" >&2; exit 1; }
tr -d '\r' <"$work/uninstall-key.txt" >"$work/uninstall-key.lf"
expect_value() { # name data
  local data
  data=$(sed -n "s/^    $1    REG_SZ    //p" "$work/uninstall-key.lf")
  [ "$data" = "$2" ] || { cat "$work/uninstall-key.lf"; echo "$uninstall_key: $1 is not $2" >&2; exit 1; }
}
expect_value DisplayName "Brix Demo $version"
expect_value DisplayVersion "$version"
expect_value UninstallString "\"$folder_win\\Uninstall.exe\""
echo "NSIS: installed silently into $folder_win in $(ms "$start") ms, with its shortcut and Uninstall entry"
"$wine" "$dir/test_program_resources.exe" "$folder/BrixDemo.exe" >"$work/installed-resources.log" 2>&1 ||
  { cat "$work/installed-resources.log"; exit 1; }
echo "NSIS: the installed demo's resources read back: $(grep -F '[  PASSED  ]' "$work/installed-resources.log")"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
BRIX_WINE="$wine" BRIX_WINDOWS_DEMO="$folder/BrixDemo.exe" \
  scripts/with-xvfb.sh -- "$native/tests/e2e/test_e2e_wine" --gtest_filter='WineDemo.*'
echo "NSIS: the end-to-end test of the installed demo ran in $(ms "$start") ms"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w

# Every shipped program imports the system's own DLLs alone.
allowed=" kernel32.dll user32.dll gdi32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll \
comctl32.dll windowscodecs.dll oleacc.dll "
for exe in "$build/app/BrixDemo.exe" "$installer" "$folder/Uninstall.exe"; do
  "$objdump" -p "$exe" >"$work/imports.txt" || { echo "$objdump cannot read $exe" >&2; exit 1; }
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/imports.txt")
  [ -n "$dlls" ] || { echo "No import table read from $exe" >&2; exit 1; }
  for dll in $dlls; do
    case "$allowed" in
      *" ${dll,,} "*) ;;
      *) echo "$exe imports $dll, which is not one of the system's own DLLs" >&2; exit 1 ;;
    esac
  done
  echo "Imports: $(basename "$exe"):" $dlls
done

# The uninstaller copies itself to a temporary folder, starts that copy and
# ends at once: the wine server's end is the copy's.
start=$(date +%s%N)
timeout 120 "$wine" "$folder/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; echo "The uninstaller failed" >&2; exit 1; }
timeout 120 "$wineserver" -w
for path in "$folder" "$shortcut_folder"; do
  [ ! -e "$path" ] || { find "$path"; echo "The uninstaller left $path behind" >&2; exit 1; }
done
# A key that is gone, and not a reg that failed otherwise.
for key in "$uninstall_key" 'HKLM\Software\the TBrixStatusBar authors\BrixDemo'; do
  if "$wine" reg query "$key" >"$work/gone.txt" 2>&1 || ! grep -qF 'Unable to find' "$work/gone.txt"; then
    cat "$work/gone.txt"; echo "The uninstaller left $key behind" >&2; exit 1
  fi
done
echo "NSIS: uninstalled silently in $(ms "$start") ms, nothing left behind"
# The development kit (cmake/BrixWindowsKit.cmake): the ZIP made by CPack,
# unpacked into a folder whose path has a space, and a program from outside
# the tree (the example that builds its window in code, copied out of the
# kit) cross-built against it with find_package, then run under Wine on a
# private Xvfb with the skin of the unpacked kit, where a column of its bar
# must show the skin's background image.
rm -f "$build"/brix-*-win64-mingw-w64.zip
(cd "$build" && cpack -G ZIP) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
zips=("$build"/brix-*-win64-mingw-w64.zip)
[ "${#zips[@]}" = 1 ] && [ -f "${zips[0]}" ] || { cat "$work/cpack.log"; echo "cpack made no kit" >&2; exit 1; }
zip=$(realpath "${zips[0]}")
unpacked="$work/dev kit"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
kit="$unpacked/$(basename "$zip" .zip)"
for f in include/brix/components/BrixStatusBar.h include/brix/windows/win32/OpenWin32Display.h \
  lib/libbrix-components.a lib/libbrix-win32.a lib/cmake/Brix/BrixConfig.cmake \
  lib/cmake/Brix/BrixTargets.cmake share/brix/skins/default/MainBitmap.bmp \
  examples/status_bar_in_code/main.cpp docs/known-gaps.md README.md; do
  [ -f "$kit/$f" ] || { echo "The kit has no $f" >&2; exit 1; }
done
for f in include/brix/graphics/pixman include/brix/windows/x11 lib/pkgconfig; do
  [ ! -e "$kit/$f" ] || { echo "The kit has $f, which is not for Windows" >&2; exit 1; }
done
if grep -rlF -e "$PWD" -e "$(realpath "$build")" "$kit/lib/cmake"; then
  echo "The kit's CMake package names the build's folders" >&2
  exit 1
fi
consumer="$work/someone else's program"
cp -r "$kit/examples/status_bar_in_code" "$consumer"
cmake -S "$consumer" -B "$consumer/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$kit" >"$work/consumer.log" 2>&1 || { cat "$work/consumer.log"; exit 1; }
found=$(sed -n 's/^Brix_DIR:PATH=//p' "$consumer/build/CMakeCache.txt")
[ "$found" = "$kit/lib/cmake/Brix" ] || { echo "find_package found Brix in \"$found\", not in the kit" >&2; exit 1; }
ninja --quiet -C "$consumer/build" -j "${BRIX_JOBS:-$(nproc)}"
program="$consumer/build/status_bar_in_code.exe"
[ -f "$program" ] || { echo "The program built against the kit is not there: $program" >&2; exit 1; }

# The program reads the skin from the kit's Brix_SKIN_DIR, compiled in as
# a path of this machine, which Wine finds on its drive Z:. Without a window
# manager, Wine's X window is the client area alone.
source scripts/lib/check-bar.sh
skin_column "$kit/share/brix/skins/default/MainBitmap.bmp"
export wine program
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
start=$(date +%s%N)
scripts/with-xvfb.sh -- bash -c 'set -e; check_bar "Status bar built in code" 173 "$wine" "$program"'
echo "Wine: a program built against the kit ($(basename "$zip")) drew its bar from the kit's skin in $(ms "$start") ms"

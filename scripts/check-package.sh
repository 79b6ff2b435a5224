#!/usr/bin/env bash
# Builds the Debian package (Release, without tests and benchmarks) and checks
# it: lintian, the launcher and AppStream validators on the packaged files,
# the package's contents, and the demo started from the unpacked package on a
# private X server, its window found by title and closed. Every check must run:
# one that cannot, fails the script.
# The package is unpacked into the build folder, never installed: installed
# headers in /usr/include would shadow the tree's own.
# Usage: scripts/check-package.sh [build-dir]   (default: build-package)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-package}")"
cd "$root"
scripts/deps.sh desktop-file-utils appstream lintian dpkg-dev file wmctrl

start=$SECONDS
step() { printf '== %s (%ds)\n' "$*" $((SECONDS - start)); }
fail() {
  echo "check-package: $*" >&2
  exit 1
}

step "Configuring and building in $build"
# Debian's hardening flags, as its own packages are built with, less its
# -g -O2: the Release optimisation stays and CPack strips the program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# The demo links the system libraries shared, as Debian wants: copies linked
# in from their archives would escape their security updates.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF -DBRIX_DEMO=ON -DBRIX_INSTALL=ON -DBRIX_STATIC_DEPS=OFF >/dev/null
ninja -C "$build" >/dev/null

step "Packaging"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack failed"; }
debs=("$build"/brix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one brix_*.deb in $build"
deb="${debs[0]}"
dpkg-deb --field "$deb"

step "lintian"
# Exits non-zero on an error, or when it cannot run.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"

step "Unpacking"
unpacked="$build/package-root"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
lib=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for f in usr/bin/BrixDemo \
  usr/include/brix/components/BrixStatusBar.h \
  "usr/lib/$lib/libbrix-components.a" "usr/lib/$lib/libbrix-base.a" \
  "usr/lib/$lib/cmake/Brix/BrixConfig.cmake" "usr/lib/$lib/pkgconfig/brix-components.pc" \
  usr/share/brix/skins/default/MainBitmap.bmp usr/share/brix/skins/default/MAINICON.ico \
  usr/share/applications/BrixDemo.desktop usr/share/metainfo/org.example.BrixDemo.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/BrixDemo.png usr/share/icons/hicolor/32x32/apps/BrixDemo.png \
  usr/share/icons/hicolor/48x48/apps/BrixDemo.png usr/share/icons/hicolor/128x128/apps/BrixDemo.png \
  usr/share/man/man1/BrixDemo.1.gz usr/share/doc/brix/copyright usr/share/doc/brix/changelog.Debian.gz; do
  [ -f "$unpacked/$f" ] || fail "the package lacks /$f"
done
cmp -s "$build/skins/default/GripBitmap.bmp" "$unpacked/usr/share/brix/skins/default/GripBitmap.bmp" ||
  fail "the packaged skin differs from the built one"

step "Launcher and AppStream metainfo"
# desktop-file-validate exits non-zero on errors only; its warnings count too.
out=$(desktop-file-validate "$unpacked/usr/share/applications/BrixDemo.desktop" 2>&1) ||
  { echo "$out"; fail "desktop-file-validate failed"; }
case "$out" in *error:* | *warning:*) echo "$out"; fail "desktop-file-validate complained" ;; esac
[ -z "$out" ] || echo "$out"
# Fails on errors and warnings; validate-tree also checks that the launcher
# and icon the metainfo names are in the tree.
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/org.example.BrixDemo.metainfo.xml"
appstreamcli validate-tree --no-net "$unpacked"

step "Running the packaged demo on a private X server"
scripts/with-xvfb.sh --wm -- bash -c '
  set -euo pipefail
  "$1" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^TBrixStatusBar Example\$" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "check-package: the packaged demo showed no window titled \"TBrixStatusBar Example\"" >&2; exit 1; }
  echo "window $window: $(xdotool getwindowname "$window")"
  import -window "$window" "$2"
  # Closed as a user would, through the window manager.
  wmctrl -i -c "$window"
  for _ in $(seq 1 100); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $pid 2>/dev/null && { echo "check-package: the demo did not exit when its window was closed" >&2; exit 1; }
  status=0
  wait $pid || status=$?
  [ $status -eq 0 ] || { echo "check-package: the demo exited with status $status" >&2; exit 1; }
' _ "$unpacked/usr/bin/BrixDemo" "$build/package-demo.png"
echo "screenshot of the packaged demo: $build/package-demo.png"

step "Package $deb passed all checks"

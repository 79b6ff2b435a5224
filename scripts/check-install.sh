#!/usr/bin/env bash
# Checks the library as a program outside this tree meets it: a Release build
# with the defaults, installed into a temporary prefix; the example that
# builds the demo's window in code built from there with find_package and with
# pkg-config, both run on a private X server with a pixel check of the bar;
# the example that reads its window from a file built with find_package and
# run the same way; and the first example in a build that takes the library in
# with add_subdirectory; the window that watches a file (a label, keys, panel
# clicks, a PNG skin) built both ways and pixel-checked too; and every
# installed header compiled alone with strict warnings
# (scripts/check-headers.sh).
# Usage: scripts/check-install.sh [build folder, default build-release]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
scripts/deps.sh

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_TESTS=OFF -DBRIX_BENCH=OFF >/dev/null
ninja -C "$build" -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
skin="$prefix/share/brix/skins/default"
for f in MainBitmap.bmp SeparatorBitmap.bmp GripBitmap.bmp Panel0Picture.ico Panel1Picture.ico \
  Panel3Picture.ico MainBitmap@2x.bmp SeparatorBitmap@2x.bmp GripBitmap@2x.bmp; do
  [ -f "$skin/$f" ] || { echo "The install has no skin file $f" >&2; exit 1; }
done
# Each installed header alone, under strict warnings.
scripts/check-headers.sh "$prefix"

# Each example, copied out of the tree first so that nothing of it can reach
# back into the sources.
cp -r examples "$work/examples"
for example in status_bar_in_code form_from_file log_watch; do
  cmake -S "$work/examples/$example" -B "$work/cmake-$example" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  ninja --quiet -C "$work/cmake-$example"
done
for example in status_bar_in_code log_watch; do
  PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name brix-components.pc)")" \
    make -s -C "$work/examples/$example" >/dev/null
done

# The same example in a build that takes the library in with add_subdirectory:
# no tests of ours, no warnings as errors, no system library linked statically.
mkdir -p "$work/subproject"
cat >"$work/subproject/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES CXX)
add_subdirectory("$PWD" brix)
add_subdirectory("$work/examples/status_bar_in_code" example)
CMAKE
cmake -S "$work/subproject" -B "$work/subproject-build" -G Ninja >/dev/null
ninja --quiet -C "$work/subproject-build" -j "$(nproc)"
[ ! -e "$work/subproject-build/brix/tests" ] || { echo "A subproject build made our tests" >&2; exit 1; }
ninja -C "$work/subproject-build" -t commands status_bar_in_code >"$work/commands.txt"
if grep -q -- -Werror "$work/commands.txt"; then
  echo "A subproject build treats warnings as errors" >&2
  exit 1
fi
for program in "$work/subproject-build/example/status_bar_in_code" \
  "$work/cmake-status_bar_in_code/status_bar_in_code"; do
  ldd "$program" >"$work/ldd.txt"
  grep -q "libX11.so" "$work/ldd.txt" || { echo "$program: X11 not linked shared" >&2; exit 1; }
done

# The bar's columns are checked against the skin's background image.
source scripts/lib/check-bar.sh
skin_column "$skin/MainBitmap.bmp"

# Waits up to 5 s for a window named exactly $1; prints its id.
wait_for_window() {
  local id
  for _ in $(seq 1 50); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The window read from a file: hovering its bar shows the bar's hint, a
# right click the popup menu the bar names (defined after it), and a key
# chosen item closes it.
check_hint_and_menu() {
  local program="$1" pid window X Y WIDTH HEIGHT SCREEN status=0
  "$program" & pid=$!
  window=$(wait_for_window "Window read from a file") || { echo "$program: no window" >&2; status=1; }
  if [ "$status" = 0 ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - 10))
    sleep 0.1
    xdotool mousemove $((X + 62)) $((Y + HEIGHT - 10))
    wait_for_window "Read from a file" >/dev/null ||
      { echo "$program: no hint over the bar" >&2; status=1; }
    xdotool click 3
    wait_for_window "BarMenu" >/dev/null ||
      { echo "$program: no popup menu on a right click" >&2; status=1; }
    xdotool key Escape
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" || true
  [ "$status" = 0 ] && echo "$program: the bar's hint and popup menu show"
  return "$status"
}

export -f wait_for_window check_hint_and_menu
export work
scripts/with-display.sh bash -c 'set -e
  check_bar "Status bar built in code" 173 "$work/cmake-status_bar_in_code/status_bar_in_code"
  check_bar "Status bar built in code" 173 "$work/examples/status_bar_in_code/status_bar_in_code"
  check_bar "Window read from a file" 143 "$work/cmake-form_from_file/form_from_file"
  check_bar "Status bar built in code" 173 "$work/subproject-build/example/status_bar_in_code"
  check_hint_and_menu "$work/cmake-form_from_file/form_from_file"
  # Its skin comes from PNG files: the background column is the same.
  check_bar "Log Watch" 140 "$work/cmake-log_watch/log_watch"
  check_bar "Log Watch" 140 "$work/examples/log_watch/log_watch"
'
echo "Install check passed: find_package and pkg-config builds of the examples run from $prefix"

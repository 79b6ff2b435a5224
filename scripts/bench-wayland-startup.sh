#!/usr/bin/env bash
# Start-up figures of the demo on Wayland beside X11, measured in one run on
# this machine: the time from launch to the first frame and the resident
# memory three seconds after launch,
#   - on a private headless sway (scripts/with-wayland.sh): until sway maps
#     the window, i.e. its first buffer is committed
#     (tests/wayland/WaylandStartupProbe.cpp), beside the bare client
#     (bench/startup/BareWaylandClient.c: the least a program does to show a
#     window of the same size with one wl_shm buffer) launched the same way,
#     turn about in the same run, and the ratio of the medians;
#   - on a private Xvfb: bench/startup/StartupProbe.cpp beside the bare Xlib
#     client (bench/startup/BareX11Client.c), as scripts/bench-startup.sh
#     measures them.
# Usage: scripts/bench-wayland-startup.sh [runs, default 31] [build folder, default build-bench]
# The build folder is configured as scripts/bench-startup.sh does (Release)
# when it does not exist yet.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-31}"  # a shorter series's median moves with a burst of load
build="${2:-build-bench}"
scripts/deps.sh
[ -f "$build/build.ninja" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_WERROR=OFF >/dev/null
ninja -C "$build" BrixDemo startup_probe wayland_startup_probe bare_wayland_client bare_x11_client >/dev/null

demo=$(realpath "$build/app/BrixDemo")
probe=$(realpath "$build/tests/wayland/wayland_startup_probe")
floor=$(realpath "$build/bench/bare_wayland_client")
x11_floor=$(realpath "$build/bench/bare_x11_client")
x11_probe=$(realpath "$build/bench/startup_probe")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Wayland: every run on the same compositor, as on a desktop.
scripts/with-wayland.sh sway -- bash -c '
  set -euo pipefail
  # One launch first, left running for a second: it writes the per-user
  # caches a program has on any desktop once it has run (its faces).
  "$2" BrixDemo 1000 -- "$4" >/dev/null
  for _ in $(seq 1 "$1"); do
    "$2" BrixFloor 0 -- "$3" BrixFloor | sed -n "s/^first_frame_ms=//p" >>"$5/wl_floor"
    "$2" BrixDemo 0 -- "$4" | sed -n "s/^first_frame_ms=//p" >>"$5/wl_frame"
  done
  "$2" BrixDemo 3000 -- "$4" | sed -n "s/^rss_kb=//p" >"$5/wl_rss"
  "$2" BrixFloor 3000 -- "$3" BrixFloor | sed -n "s/^rss_kb=//p" >"$5/wl_floor_rss"
' _ "$runs" "$probe" "$floor" "$demo" "$out"

# X11, on a private Xvfb with a plain root, as scripts/bench-startup.sh does.
scripts/with-xvfb.sh -br -- bash -c '
  set -euo pipefail
  for _ in $(seq 1 "$1"); do
    "$2" "$3" "TBrixStatusBar Example" | sed -n "s/^first_frame_ms=//p" >>"$4/x_frame"
    "$2" "$5" BrixBare | sed -n "s/^first_frame_ms=//p" >>"$4/x_floor"
  done
  "$2" "$3" "TBrixStatusBar Example" 3000 | sed -n "s/^rss_kb=//p" >"$4/x_rss"
' _ "$runs" "$x11_probe" "$demo" "$out" "$x11_floor"

for f in wl_floor wl_frame x_frame x_floor wl_rss wl_floor_rss x_rss; do
  [ -s "$out/$f" ] || { echo "no figures for $f" >&2; exit 1; }
done
# "median best" of a file of numbers.
stats() {
  sort -g "$1" |
    awk '{a[NR]=$1} END {m=(NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "median %.2f ms, best %.2f ms", m, a[1]}'
}
echo "program: $demo ($runs runs, load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
median() { sort -g "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN {printf "%.2fx", a/b}'; }
echo "first frame, sway headless:   $(stats "$out/wl_frame")"
echo "  bare wl_shm client:         $(stats "$out/wl_floor")"
echo "  ratio of the medians:       $(ratio "$out/wl_frame" "$out/wl_floor") (goal <= 1.5x)"
echo "first frame, Xvfb:            $(stats "$out/x_frame")"
echo "  bare Xlib client:           $(stats "$out/x_floor")"
echo "  ratio of the medians:       $(ratio "$out/x_frame" "$out/x_floor") (goal <= 1.3x)"
echo "resident after 3 s, sway:     $(cat "$out/wl_rss") kB (bare client $(cat "$out/wl_floor_rss") kB)"
echo "resident after 3 s, Xvfb:     $(cat "$out/x_rss") kB"

#!/usr/bin/env bash
# Start-up figures of the real demo on a private Xvfb, measured from outside:
# time from launch to the first presented frame (median and best of several
# runs) beside the bare client (bench/startup/BareX11Client.c: the least an
# Xlib program does to show a window of the same size with one image),
# launched and measured the same way in the same run, turn about, and their
# ratio; the whole run of /bin/true (what starting any process costs); and
# resident memory three seconds after launch, beside the bare client's. The demo gets no options or
# environment of its own. The server runs with -noreset, as a desktop's server
# does not start over each time its last program has gone.
# Usage: scripts/bench-startup.sh [runs, default 31] [program, default: the Release build]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-31}"  # a shorter series's median moves with a burst of load
program="${2:-}"
scripts/deps.sh

# Warnings stay on but are not errors here: GCC 12 at -O3 reports false
# -Wrestrict hits inside std::string; the normal build is the warning gate.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRIX_WERROR=OFF >/dev/null
targets=(startup_probe bare_x11_client)
[ -z "$program" ] && targets+=(BrixDemo) && program=build-bench/app/BrixDemo
ninja -C build-bench -j "$(nproc)" "${targets[@]}"

probe=build-bench/bench/startup_probe
bare=build-bench/bench/bare_x11_client
title="TBrixStatusBar Example"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The probe wants a plain root (-br): see bench/startup/StartupProbe.cpp.
scripts/with-xvfb.sh -br -- bash -c '
  set -euo pipefail
  # One launch first, left running for a second: it writes the per-user
  # caches a program has on any desktop once it has run (its faces).
  "$2" "$3" "$4" 1000 >/dev/null
  for _ in $(seq 1 "$1"); do
    "$2" --floor /bin/true | sed -n "s/^floor_ms=//p" >>"$5/floor"
    figures=$("$2" "$3" "$4")
    sed -n "s/^first_frame_ms=//p" <<<"$figures" >>"$5/frame"
    sed -n "s/^cpu_ms=//p" <<<"$figures" >>"$5/cpu"
    sed -n "s/^runqueue_ms=//p" <<<"$figures" >>"$5/wait"
    "$2" "$6" BrixBare | sed -n "s/^first_frame_ms=//p" >>"$5/bare"
  done
  "$2" "$3" "$4" 3000 | sed -n "s/^rss_kb=//p" >"$5/rss"
  "$2" "$6" BrixBare 3000 | sed -n "s/^rss_kb=//p" >"$5/bare_rss"
' _ "$runs" "$probe" "$program" "$title" "$out" "$bare"
for f in floor frame bare cpu wait rss bare_rss; do
  [ -s "$out/$f" ] || { echo "no figures for $f" >&2; exit 1; }
done
rss=$(cat "$out/rss")

# "median best" of a file of numbers.
stats() {
  sort -g "$1" |
    awk '{a[NR]=$1} END {m=(NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "median %.2f ms, best %.2f ms", m, a[1]}'
}
echo "program: $program ($runs runs, load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
median() { sort -g "$1" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
echo "first frame (wall):        $(stats "$out/frame")"
echo "  bare Xlib client:        $(stats "$out/bare")"
echo "  ratio of the medians:    $(awk -v a="$(median "$out/frame")" -v b="$(median "$out/bare")" 'BEGIN {printf "%.2fx", a/b}') (goal <= 1.3x)"
echo "  floor, /bin/true's run:  $(stats "$out/floor")"
echo "  the demo's own CPU time: $(stats "$out/cpu")"
echo "  waiting for a CPU:       $(stats "$out/wait")"
# The Xlib + cairo peer is not built here: its figure, 7,544 kB, was measured
# on this machine when the goal was set (bench/README.md).
echo "resident after 3 s: ${rss} kB (bare client $(cat "$out/bare_rss") kB; $(awk -v k="$rss" 'BEGIN {printf "%.2f", k/7544}') of the cairo peer's 7,544 kB, goal <= 0.75)"

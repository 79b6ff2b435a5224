#!/usr/bin/env bash
# Start-up figures of the real demo on a private Xvfb, measured from outside:
# time from launch to the first presented frame (median and best of several
# runs) beside a floor (the whole run of /bin/true, launched the same way),
# and resident memory three seconds after launch. The demo gets no options or
# environment of its own. The server runs with -noreset, as a desktop's server
# does not start over each time its last program has gone.
# Usage: scripts/bench-startup.sh [runs, default 10] [program, default: the Release build]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
program="${2:-}"
scripts/deps.sh

# Warnings stay on but are not errors here: GCC 12 at -O3 reports false
# -Wrestrict hits inside std::string; the normal build is the warning gate.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRIX_WERROR=OFF >/dev/null
targets=(startup_probe)
[ -z "$program" ] && targets+=(BrixDemo) && program=build-bench/app/BrixDemo
ninja -C build-bench -j "$(nproc)" "${targets[@]}"

probe=build-bench/bench/startup_probe
title="TBrixStatusBar Example"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The probe wants a plain root (-br): see bench/startup/StartupProbe.cpp.
scripts/with-xvfb.sh -br -- bash -c '
  set -euo pipefail
  for _ in $(seq 1 "$1"); do
    "$2" --floor /bin/true | sed -n "s/^floor_ms=//p" >>"$5/floor"
    figures=$("$2" "$3" "$4")
    sed -n "s/^first_frame_ms=//p" <<<"$figures" >>"$5/frame"
    sed -n "s/^cpu_ms=//p" <<<"$figures" >>"$5/cpu"
    sed -n "s/^runqueue_ms=//p" <<<"$figures" >>"$5/wait"
  done
  "$2" "$3" "$4" 3000 | sed -n "s/^rss_kb=//p" >"$5/rss"
' _ "$runs" "$probe" "$program" "$title" "$out"
for f in floor frame cpu wait rss; do
  [ -s "$out/$f" ] || { echo "no figures for $f" >&2; exit 1; }
done
rss=$(cat "$out/rss")

# "median best" of a file of numbers.
stats() {
  sort -g "$1" |
    awk '{a[NR]=$1} END {m=(NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "median %.2f ms, best %.2f ms", m, a[1]}'
}
echo "program: $program ($runs runs, load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
echo "first frame (wall):        $(stats "$out/frame") (target < 18 ms)"
echo "  floor, /bin/true's run:  $(stats "$out/floor")"
echo "  the demo's own CPU time: $(stats "$out/cpu")"
echo "  waiting for a CPU:       $(stats "$out/wait")"
echo "resident after 3 s: ${rss} kB = $(awk -v k="$rss" 'BEGIN {printf "%.2f", k/1024}') MiB (target < 7.8 MB)"

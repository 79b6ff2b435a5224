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

for n in $(seq 150 200); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1920x1080x24 -br -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

probe=build-bench/bench/startup_probe
title="TBrixStatusBar Example"
frames=() cpus=() waits=() floors=()
for _ in $(seq 1 "$runs"); do
  floors+=("$("$probe" --floor /bin/true | sed -n 's/^floor_ms=//p')")
  out=$("$probe" "$program" "$title")
  frames+=("$(sed -n 's/^first_frame_ms=//p' <<<"$out")")
  cpus+=("$(sed -n 's/^cpu_ms=//p' <<<"$out")")
  waits+=("$(sed -n 's/^runqueue_ms=//p' <<<"$out")")
done
rss=$("$probe" "$program" "$title" 3000 | sed -n 's/^rss_kb=//p')

# "median best" of a list of numbers.
stats() {
  printf '%s\n' "$@" | sort -g |
    awk '{a[NR]=$1} END {m=(NR % 2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2; printf "median %.2f ms, best %.2f ms", m, a[1]}'
}
echo "program: $program ($runs runs, load average $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
echo "first frame (wall):        $(stats "${frames[@]}") (target < 18 ms)"
echo "  floor, /bin/true's run:  $(stats "${floors[@]}")"
echo "  the demo's own CPU time: $(stats "${cpus[@]}")"
echo "  waiting for a CPU:       $(stats "${waits[@]}")"
echo "resident after 3 s: ${rss} kB = $(awk -v k="$rss" 'BEGIN {printf "%.2f", k/1024}') MiB (target < 7.8 MB)"

#!/usr/bin/env bash
# The demo's paint benchmarks (demo_bench: paint at 432 and 3840 wide, the
# repaint through the paint cycle, the timer tick) on Linux and, cross-built
# for 64-bit Windows, under Wine, in one run; prints the median CPU time of
# each on both and the ratio Wine / Linux.
# Linux: Release build in build-release-bench (the benchmark library);
# Windows: Release build in build-win-bench (bench/mini, the stand-in runner
# with the same output). A benchmark, not a test: nothing checks the figures.
# Usage: scripts/bench-windows.sh [repetitions, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-5}"
jobs="${BRIX_JOBS:-2}"
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64

cmake -S . -B build-release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_BENCH=ON \
  -DBRIX_TESTS=OFF -DBRIX_WERROR=OFF >/dev/null
ninja -C build-release-bench -j "$jobs" demo_bench >/dev/null
cmake --no-warn-unused-cli -S . -B build-win-bench -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DBRIX_TESTS=OFF -DBRIX_BENCH=ON >/dev/null
ninja -C build-win-bench -j "$jobs" demo_bench >/dev/null

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$wine" wineboot --init >/dev/null 2>&1

args=(--benchmark_filter='DemoStatusBar|DemoTimerTick' --benchmark_repetitions="$reps"
      --benchmark_report_aggregates_only=true)
echo "== Linux (build-release-bench/bench/demo_bench)"
build-release-bench/bench/demo_bench "${args[@]}" 2>/dev/null | tee "$work/linux.txt" | grep _median
echo "== Wine (build-win-bench/bench/mini/demo_bench.exe)"
"$wine" build-win-bench/bench/mini/demo_bench.exe "${args[@]}" | tr -d '\r' | tee "$work/wine.txt" | grep _median

# Median CPU time (fourth and fifth fields: value, unit) of each benchmark, in us.
medians() {
  awk '$1 ~ /_median$/ { v = $4; u = $5
    if (u == "ns") v /= 1000; else if (u == "ms") v *= 1000; else if (u == "s") v *= 1e6
    sub(/_median$/, "", $1); print $1, v }' "$1"
}
echo
printf '%-28s %12s %12s %8s\n' benchmark "Linux us" "Wine us" "Wine/Linux"
join <(medians "$work/linux.txt" | sort) <(medians "$work/wine.txt" | sort) |
  awk '{ printf "%-28s %12.2f %12.2f %8.2fx\n", $1, $2, $3, $3 / $2 }'

#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs them. Every program
# prints its figures beside the floors measured in the same run.
# Usage: scripts/bench.sh [benchmark program ...] [-- google-benchmark options]
#   scripts/bench.sh                         all of bench/*.cpp
#   scripts/bench.sh demo_bench -- --benchmark_repetitions=5
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

programs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do programs+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift

# Warnings stay on but are not errors here; the normal build is the warning gate.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_WERROR=OFF >/dev/null
if [ ${#programs[@]} -eq 0 ]; then
  for src in bench/*.cpp; do
    name=$(basename "$src" .cpp)
    programs+=("$name")  # every benchmark source is a program; a missing one fails the build
  done
fi
ninja -C build-bench -j "$(nproc)" "${programs[@]}"
for p in "${programs[@]}"; do
  echo "== $p"
  "build-bench/bench/$p" "$@"
done

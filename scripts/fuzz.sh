#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz and runs
# each one for a bounded time, starting from its seed corpus in fuzz/corpus.
# Fails when any target crashes, leaks, hangs or exceeds its memory limit;
# the input that did it is left in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# Targets run side by side, half as many at once as there are cores
# (BRIX_FUZZ_JOBS sets the number).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/deps.sh

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIX_FUZZ=ON -DBRIX_TESTS=OFF >/dev/null
# Every named target must build and run: a missing one fails the run.
targets=(fuzz_bmp fuzz_ico fuzz_png fuzz_picture fuzz_form fuzz_form_bin fuzz_facecache)
ninja -C build-fuzz -j "${BRIX_JOBS:-$(nproc)}" "${targets[@]}"

mkdir -p build-fuzz/artifacts
# Each target runs single-threaded for its time: as many at once as half the
# cores allow (BRIX_FUZZ_JOBS overrides), each with a log and a status file.
jobs="${BRIX_FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$jobs" -ge 1 ] || jobs=1
run_target() {
  local t=$1 name="${1#fuzz_}" work dict=()
  work="build-fuzz/corpus/$name"
  mkdir -p "$work"
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" "${dict[@]}" \
    "$work" "fuzz/corpus/$name" >"build-fuzz/$t.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/$t.status"
}
for t in "${targets[@]}"; do
  rm -f "build-fuzz/$t.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "== $t for $seconds s"
  run_target "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  # A target that left no status did not run: that is a failure too.
  if [ "$(cat "build-fuzz/$t.status" 2>/dev/null || echo missing)" != 0 ]; then
    failed+=("$t")
    tail -n 60 "build-fuzz/$t.log" 2>/dev/null || echo "$t: no log"
  fi
  echo "$t: $(grep -E "^(Done|stat::number_of_executed_units)" "build-fuzz/$t.log" | tail -n 1 || true)"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in build-fuzz/artifacts/)"
  exit 1
fi
echo "Fuzzing: no faults in ${targets[*]}"

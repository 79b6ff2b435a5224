#!/usr/bin/env bash
# Builds everything and runs every test: the normal build (warnings as errors),
# then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# X11 tests run on the current display, or on a private Xvfb when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build -j "$jobs"
scripts/with-display.sh ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIX_SANITIZE=ON >/dev/null
ninja -C build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/with-display.sh ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Every fuzz target for a minute, from its seed corpus (clang build in build-fuzz).
scripts/fuzz.sh 60

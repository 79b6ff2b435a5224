#!/usr/bin/env bash
# Builds the demo and runs it. Without a display it runs on a private Xvfb,
# saves a screenshot of its window after a few seconds, says where, and stops.
# Once the build folder exists, the package check and CMake are skipped: ninja
# alone brings the program up to date (and re-runs CMake itself when a build
# file changed).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  scripts/deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C build BrixDemo >/dev/null
if [ -n "${DISPLAY:-}" ]; then
  exec build/app/BrixDemo
fi
shot="$PWD/build/demo-screenshot.png"
rm -f "$shot"
scripts/with-xvfb.sh -- bash -c '
  build/app/BrixDemo & pid=$!
  trap "kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true" EXIT
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "^TBrixStatusBar Example\$" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "The demo did not open its window." >&2
    exit 1
  fi
  sleep 3  # a few ticks of the clock and the progress bar
  import -window "$window" "$1"
' _ "$shot"
echo "No display: ran the demo on a private X server; screenshot of its window saved to $shot"

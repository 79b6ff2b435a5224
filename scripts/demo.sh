#!/usr/bin/env bash
# Builds the demo and runs it. Without a display it runs on a private Xvfb,
# saves a screenshot after a few seconds and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
if [ ! -x build/app/BrixDemo ]; then
  echo "The demo program is not built yet; everything else was built in build/."
  exit 0
fi
if [ -n "${DISPLAY:-}" ]; then
  exec build/app/BrixDemo
fi
shot="$PWD/build/demo-screenshot.png"
scripts/with-display.sh bash -c '
  build/app/BrixDemo & pid=$!
  sleep 3
  import -window root "$1"
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
' _ "$shot"
echo "No display: ran the demo on a private X server; screenshot saved to $shot"

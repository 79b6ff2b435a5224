#!/usr/bin/env bash
# Runs a command on a private Xvfb of its own (no window manager), whatever
# display the caller has, so the demo's end-to-end tests see a known screen
# and move a pointer nobody else uses. Xvfb picks a free display number.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
number_file=$(mktemp)
Xvfb -displayfd 1 -noreset -screen 0 1920x1080x24 -nolisten tcp >"$number_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 1 100); do
  [ -s "$number_file" ] && break
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
"$@"

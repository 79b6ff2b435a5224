#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it.
# Xvfb picks a free display number itself (-displayfd), so runs started at the
# same moment never share a server.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
number_file=$(mktemp)
Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$number_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wait $xvfb_pid 2>/dev/null || true; rm -f "$number_file"' EXIT
# The number is written once the server accepts connections.
for _ in $(seq 1 300); do
  [ -s "$number_file" ] && break
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
"$@"

#!/usr/bin/env bash
# Runs a command with an X display: the current one when it answers, else a
# private Xvfb started for it (scripts/with-xvfb.sh, default screen).
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
exec "$(dirname "$0")/with-xvfb.sh" -- "$@"

#!/usr/bin/env bash
# Runs a command on a private Xvfb set up the way the options ask:
#   --wm       with a window manager (openbox): frames, the resize hand-off
#   --no-shm   without the MIT-SHM extension: presents take the plain path
# Fails when Xvfb, or openbox for --wm, is missing.
# Xvfb picks a free display number itself (-displayfd): two runs started at
# the same moment never end up sharing one server.
set -euo pipefail
wm=0
xvfb_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1 ;;
    --no-shm) xvfb_args+=(-extension MIT-SHM) ;;
    *) break ;;
  esac
  shift
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
if [ $wm = 1 ] && ! command -v openbox >/dev/null; then
  echo "openbox is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
number_file=$(mktemp)
Xvfb -displayfd 1 -noreset -screen 0 1920x1080x24 -nolisten tcp "${xvfb_args[@]}" >"$number_file" 2>/dev/null &
pids=$!
trap 'kill $pids 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$number_file" "$number_file.wm-ready"' EXIT
# The number is written once the server accepts connections.
for _ in $(seq 1 300); do
  [ -s "$number_file" ] && break
  sleep 0.1
done
[ -s "$number_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$number_file")"
if [ $wm = 1 ]; then
  # Openbox runs the --startup command once it manages windows; a window
  # mapped while it is still starting can be left unmanaged and unmapped.
  ready_file="$number_file.wm-ready"
  openbox --startup "touch $ready_file" >/dev/null 2>&1 &
  pids="$pids $!"
  for _ in $(seq 1 300); do
    [ -e "$ready_file" ] && break
    sleep 0.1
  done
  [ -e "$ready_file" ] || { echo "openbox did not start"; exit 1; }
  rm -f "$ready_file"
fi
"$@"

#!/usr/bin/env bash
# Runs a command on a private Xvfb set up the way the options ask:
#   --wm       with a window manager (openbox): frames, the resize hand-off
#   --no-shm   without the MIT-SHM extension: presents take the plain path
# Exits 77 (skipped) when Xvfb, or openbox for --wm, is missing.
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
command -v Xvfb >/dev/null || { echo "Xvfb not installed: skipped"; exit 77; }
if [ $wm = 1 ] && ! command -v openbox >/dev/null; then
  echo "openbox not installed: skipped"
  exit 77
fi
for n in $(seq 200 260); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp "${xvfb_args[@]}" >/dev/null 2>&1 &
pids=$!
trap 'kill $pids 2>/dev/null || true; wait 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
if [ $wm = 1 ]; then
  openbox >/dev/null 2>&1 &
  pids="$pids $!"
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi
"$@"

#!/usr/bin/env bash
# Runs a command on a private Xvfb with a window manager (openbox), so that the
# window system's window-manager paths (frames, the hand-off of interactive
# resizes) are exercised. Exits 77 (skipped) when openbox or Xvfb is missing.
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || {
  echo "openbox or Xvfb not installed: skipped"
  exit 77
}
for n in $(seq 200 260); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
wm_pid=
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
"$@"

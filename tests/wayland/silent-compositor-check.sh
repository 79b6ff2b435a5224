#!/usr/bin/env bash
# The demo's start when WAYLAND_DISPLAY names a socket that takes the
# connection and then says nothing ("sleep") or nothing a compositor would
# ("garbage"; silent-compositor.py serves both). The first exchange has two
# seconds: past them the demo uses X11 when DISPLAY names a server (a private
# Xvfb here), and otherwise ends with status 1 and a message naming the socket.
# A compositor that answers the first exchange and then falls silent
# ("registry") ends the demo the same way, once its window is to show: the
# deadline still holds, though it is too late to use X11 then.
# Usage: silent-compositor-check.sh DEMO
set -euo pipefail
demo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in python3 xwininfo timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL ($1): $2" >&2
  failures=$((failures + 1))
}

# Starts silent-compositor.py in mode $1 on socket $2 and waits until it listens.
start_server() {
  python3 "$here/silent-compositor.py" "$1" "$2" 60 >"$work/ready" &
  server_pid=$!
  for _ in $(seq 1 50); do grep -q ready "$work/ready" && break; sleep 0.1; done
  grep -q ready "$work/ready" || { echo "silent-compositor.py did not start" >&2; exit 1; }
}

# The demo on socket $2 without DISPLAY: status 1 within the deadline and a
# little, its output holding each of the texts after it ($1 names the case).
expect_end() {
  local label=$1 socket=$2 start status took text
  shift 2
  start=$SECONDS
  status=0
  env -u DISPLAY WAYLAND_DISPLAY="$socket" timeout 10 "$demo" >"$work/out" 2>&1 || status=$?
  took=$((SECONDS - start))
  [ "$status" -eq 1 ] || fail "$label" "status $status, not 1: $(cat "$work/out")"
  [ "$took" -le 4 ] || fail "$label" "took $took s"
  for text in "$@"; do
    grep -qF "$text" "$work/out" || fail "$label" "no \"$text\" in: $(cat "$work/out")"
  done
}

for mode in sleep garbage; do
  socket="$work/$mode-0"
  start_server "$mode" "$socket"
  # Without DISPLAY: the socket named, and why.
  expect_end "$mode, no DISPLAY" "$socket" "$socket" "did not answer within 2 seconds"

  # With DISPLAY: the window shows on the X server once the deadline passed.
  status=0
  WAYLAND_DISPLAY="$socket" "$root/scripts/with-xvfb.sh" -- bash -c '
    WAYLAND_DISPLAY=$2 "$1" >"$3/x11-out" 2>&1 &
    demo_pid=$!
    for _ in $(seq 1 80); do
      xwininfo -root -tree | grep "\"TBrixStatusBar Example\"" >/dev/null && { kill $demo_pid; exit 0; }
      sleep 0.1
    done
    kill $demo_pid 2>/dev/null
    exit 3
  ' _ "$demo" "$socket" "$work" || status=$?
  [ "$status" -eq 0 ] ||
    fail "$mode, DISPLAY set" "no window on X11 within 8 s (status $status): $(cat "$work/x11-out")"

  kill "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  server_pid=
done

socket="$work/registry-0"
start_server registry "$socket"
expect_end "registry" "$socket" "$socket stopped answering"

[ "$failures" -eq 0 ] || exit 1
echo "silent-compositor: 5 passed, 0 failed"

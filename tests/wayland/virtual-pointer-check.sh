#!/usr/bin/env bash
# Checks the test bed on sway without the library: a plain wl_shm window
# grows by exactly the drag, (+100, +50), when the virtual pointer presses its
# bottom-right corner and moves ten times by (10, 5).
# Usage (on sway, see scripts/with-wayland.sh):
#   virtual-pointer-check.sh VIRTUAL_POINTER SHM_WINDOW
set -euo pipefail
pointer=$1
window=$2
[ -n "${SWAYSOCK:-}" ] || { echo "not on sway (no SWAYSOCK)" >&2; exit 1; }
work=$(mktemp -d)
window_pid=
cleanup() {
  [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$window" BrixBedCheck 300 200 >"$work/sizes" &
window_pid=$!

# The window's client area as "x y width height", once sway shows it.
client_area() {
  swaymsg -t get_tree -r | jq -r '.. | objects | select(.app_id? == "BrixBedCheck")
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}
area=
for _ in $(seq 1 100); do
  area=$(client_area)
  [ -n "$area" ] && break
  sleep 0.1
done
[ -n "$area" ] || { echo "the window did not appear" >&2; exit 1; }
read -r x y w h <<<"$area"
[ "$w $h" = "300 200" ] || { echo "window opened at $w x $h, not 300 x 200" >&2; exit 1; }

coproc POINTER { "$pointer"; }
send() {
  echo "$*" >&"${POINTER[1]}"
  local answer
  read -r answer <&"${POINTER[0]}" || { echo "the helper ended at '$*'" >&2; exit 1; }
  [ "$answer" = ok ] || { echo "'$*': $answer" >&2; exit 1; }
}
# A wrong command is refused, and the helper goes on.
echo "jump 1 2" >&"${POINTER[1]}"
read -r answer <&"${POINTER[0]}"
[[ "$answer" == error:* ]] || { echo "a wrong command was answered '$answer'" >&2; exit 1; }

# The window takes its wl_pointer when the new device appears; until it has,
# the pointer's entry is lost: come in again until the window sees it.
entered() { grep -c '^enter' "$work/sizes" || true; }
for _ in $(seq 1 50); do
  send move_abs $((x - 20)) $((y - 20))
  send move_abs $((x + w - 2)) $((y + h - 2))
  sleep 0.1
  [ "$(entered)" -gt 0 ] && break
done
[ "$(entered)" -gt 0 ] || { echo "the window never saw the pointer" >&2; exit 1; }
send press
# sway starts the resize when the client's request arrives and counts moves
# from there: nudge right until the window widens, then wait for it to settle.
for _ in $(seq 1 100); do
  send move 1 0
  sleep 0.05
  read -r _ _ w1 _ <<<"$(client_area)"
  [ "$w1" != "$w" ] && break
done
[ "$w1" != "$w" ] || { echo "the press started no resize" >&2; exit 1; }
while true; do
  sleep 0.3
  read -r _ _ settled _ <<<"$(client_area)"
  [ "$settled" = "$w1" ] && break
  w1=$settled
done
# Each move waits for the window to follow: sway drops moves that come while
# the client has not drawn the last size yet, as a hand that moves slowly
# would not notice.
for i in $(seq 1 10); do
  send move 10 5
  for _ in $(seq 1 40); do
    read -r _ _ w h <<<"$(client_area)"
    [ "$w $h" = "$((w1 + 10 * i)) $((200 + 5 * i))" ] && break
    sleep 0.05
  done
done
send release
helper=$POINTER_PID
echo quit >&"${POINTER[1]}"
wait "$helper" || { echo "the helper ended with status $? at quit" >&2; exit 1; }

expected="$((w1 + 100)) 250"
for _ in $(seq 1 50); do
  read -r _ _ w h <<<"$(client_area)"
  [ "$w $h" = "$expected" ] && break
  sleep 0.1
done
[ "$w $h" = "$expected" ] || { echo "after the drag: $w x $h, not $expected" >&2; exit 1; }
drawn=$(grep '^size' "$work/sizes" | tail -n1)
[ "$drawn" = "size $expected" ] || { echo "the window drew '$drawn', not $expected" >&2; exit 1; }
echo "grew by +100, +50"

#!/usr/bin/env bash
# The accessibility tests of a real program on a private Xvfb and session
# bus, read through AT-SPI (tests/atspi/atspi_check.py):
#
#   atspi-test.sh demo PROGRAM    accessibility on: the demo's tree and events
#   atspi-test.sh probe PROGRAM   accessibility on: label, hint, popup menu
#   atspi-test.sh wayland PROGRAM accessibility on, the demo on a headless
#                                 weston: extents relative to the window
#   atspi-test.sh off PROGRAM     accessibility off: nothing registered, no
#                                 connection to the accessibility bus, and
#                                 the status watched with libdbus alone (no
#                                 GIO or GLib mapped); turned on while the
#                                 program runs, it registers; off again, it
#                                 goes; on once more, it comes back
#   atspi-test.sh nobus PROGRAM   no session bus: the program maps neither
#                                 GLib nor libdbus and starts no thread
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=$1
program=$2
name=$(basename "$program")
check="$here/atspi_check.py"
for tool in /usr/bin/python3 xdotool; do
  command -v "$tool" >/dev/null || { echo "atspi-test.sh: $tool is missing" >&2; exit 1; }
done
/usr/bin/python3 -c "import pyatspi" || { echo "atspi-test.sh: python3-pyatspi is missing" >&2; exit 1; }

# Runs the program in the background for the rest of the script.
start() {
  "$program" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
}

set_enabled() {
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null
}

# Whether the program has mapped a library whose file name matches $1.
mapped() {
  grep -E "$1" "/proc/$pid/maps" >/dev/null
}

# Whether the program holds a connection to the accessibility bus.
on_accessibility_bus() {
  local address names
  address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/")
  names=$(gdbus call --address "$address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames | grep -oE "':[0-9.]+'" | tr -d "'")
  for n in $names; do
    owner=$(gdbus call --address "$address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.GetConnectionUnixProcessID "$n" | grep -oE "[0-9]+" | tail -1)
    [ "$owner" = "$pid" ] && return 0
  done
  return 1
}

inner() {
  start
  case "$mode" in
    demo) /usr/bin/python3 "$check" demo "$name" ;;
    probe) /usr/bin/python3 "$check" probe "$name" ;;
    wayland) /usr/bin/python3 "$check" wayland "$name" ;;
    off)
      /usr/bin/python3 "$check" absent "$name"
      if on_accessibility_bus; then echo "FAIL the program is on the accessibility bus" >&2; exit 1; fi
      echo "ok   the program is not on the accessibility bus"
      mapped "/libdbus-1\.so" || { echo "FAIL the program does not watch the status with libdbus" >&2; exit 1; }
      if mapped "/lib(gio|glib|gobject)-2\.0"; then
        echo "FAIL the program mapped GLib while accessibility is off" >&2; exit 1
      fi
      echo "ok   the status watched with libdbus, no GLib library mapped"
      set_enabled true
      /usr/bin/python3 "$check" present "$name"
      set_enabled false
      /usr/bin/python3 "$check" absent "$name"
      set_enabled true
      /usr/bin/python3 "$check" present "$name"
      ;;
    nobus)
      sleep 2
      kill -0 "$pid" || { echo "FAIL the program ended" >&2; exit 1; }
      if mapped "/(lib(gio|glib|gobject)-2\.0|libdbus-1)\.so"; then
        echo "FAIL the program mapped GLib or libdbus without a session bus" >&2; exit 1
      fi
      threads=$(ls "/proc/$pid/task" | wc -l)
      [ "$threads" -eq 1 ] || { echo "FAIL the program runs $threads threads" >&2; exit 1; }
      echo "ok   no GLib or libdbus library mapped and one thread, without a session bus"
      ;;
    *) echo "atspi-test.sh: unknown mode $mode" >&2; exit 1 ;;
  esac
}

if [ "${1:-}" = "--inner" ]; then
  shift
  mode=$1 program=$2 name=$(basename "$program")
  inner
  exit 0
fi

case "$mode" in
  demo | probe) exec "$root/scripts/with-atspi.sh" on -- "$root/scripts/with-xvfb.sh" -- "$0" --inner "$mode" "$program" ;;
  wayland) exec "$root/scripts/with-atspi.sh" on -- "$root/scripts/with-wayland.sh" weston -- "$0" --inner "$mode" "$program" ;;
  off) exec "$root/scripts/with-atspi.sh" off -- "$root/scripts/with-xvfb.sh" -- "$0" --inner "$mode" "$program" ;;
  nobus)
    runtime=$(mktemp -d)
    trap 'rm -rf "$runtime"' EXIT
    env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$runtime" \
      "$root/scripts/with-xvfb.sh" -- "$0" --inner "$mode" "$program"
    ;;
  *) echo "atspi-test.sh: unknown mode $mode" >&2; exit 1 ;;
esac

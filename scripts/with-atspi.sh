#!/usr/bin/env bash
# Runs one command on a private session bus (dbus-run-session) with the
# accessibility bus of its own (at-spi-bus-launcher, which starts the
# registry, at-spi2-registryd, when the first program registers), and
# accessibility turned on or off by the property assistive technology sets:
# org.a11y.Status IsEnabled.
#
# Usage: scripts/with-atspi.sh on|off -- command [args...]
#
# The runtime folder (XDG_RUNTIME_DIR, where the accessibility bus's socket
# goes) and HOME are a temporary folder of the run's own, and the launcher
# sees no display, so runs at the same moment never share a bus or a
# registry. The script ends with the command's status; with 1
# when a tool is missing or the bus does not come up.
set -euo pipefail

die() {
  echo "with-atspi.sh: $*" >&2
  exit 1
}

[ $# -ge 3 ] && [ "$2" = "--" ] || die "usage: with-atspi.sh on|off -- command [args...]"
case "$1" in
  on) enabled=true ;;
  off) enabled=false ;;
  *) die "the state is on or off, not '$1'" ;;
esac
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-run-session gdbus "$launcher" /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/deps.sh installs it)"
done

if [ -z "${WITH_ATSPI_BUS:-}" ]; then
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  status=0
  WITH_ATSPI_BUS=1 XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
    dbus-run-session -- "$0" "$@" 2> >(grep -v "Failed to set fd limit" >&2) || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

shift 2
# Without a display: the launcher would write its bus's address on that
# display's root window (AT_SPI_BUS), where the registry it starts, and any
# other run's, would look first: runs on one display would share a registry.
env -u DISPLAY -u WAYLAND_DISPLAY "$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null || true; wait "$launcher_pid" 2>/dev/null || true' EXIT
gdbus wait --session --timeout 10 org.a11y.Bus || die "the accessibility bus launcher did not start"
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$enabled>" >/dev/null
status=0
"$@" || status=$?
exit "$status"

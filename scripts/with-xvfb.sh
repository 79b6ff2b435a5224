#!/usr/bin/env bash
# Runs one command on a private Xvfb, started for it and stopped after it.
# Every script and test that needs an X server of its own starts it here.
#
# Usage: scripts/with-xvfb.sh [--screen WxHxD] [--wm] [Xvfb option ...] -- command [args...]
#
#   --screen WxHxD  screen 0's size and depth; 1920x1080x24 unless given
#   --wm            with a window manager (openbox): frames, the resize
#                   hand-off; the command starts once openbox manages windows
#   anything else before "--" goes to Xvfb as it is: "-extension MIT-SHM"
#                   turns shared memory off, "-br" gives a plain black root
#
# Xvfb picks a free display number itself and writes it once it accepts
# connections (-displayfd), so runs started at the same moment never race for
# a number or share a server. It listens on no TCP port and does not reset
# when its last client goes (-noreset), as a desktop's server does not.
#
# The command runs with DISPLAY set to the server and without
# WAYLAND_DISPLAY, so nothing reaches a compositor unnoticed. The script ends
# with the command's status; with 1, after Xvfb's (or openbox's) output, when
# the server did not come up; with 128 + N when signal N stopped it, after
# passing the signal on to the command. The server and its socket and lock
# files are gone when it ends; killed outright, it still takes the server
# with it (the server's parent-death signal).
set -euo pipefail
# shellcheck source=lib/run-command.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/run-command.sh"

die() {
  echo "with-xvfb.sh: $*" >&2
  exit 1
}

screen=1920x1080x24
wm=0
server_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --screen)
      [ $# -ge 2 ] || die "--screen needs WxHxD"
      screen=$2
      shift 2
      ;;
    --wm)
      wm=1
      shift
      ;;
    *)
      server_options+=("$1")
      shift
      ;;
  esac
done
[[ "$screen" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || die "--screen: '$screen' is not WxHxD"
[ $# -ge 2 ] || die "usage: with-xvfb.sh [--screen WxHxD] [--wm] [Xvfb option ...] -- command [args...]"
shift
command -v Xvfb >/dev/null || die "Xvfb is not installed (scripts/deps.sh installs it)"
[ $wm = 0 ] || command -v openbox >/dev/null || die "openbox is not installed (scripts/deps.sh installs it)"

work=$(mktemp -d /tmp/brix-xvfb.XXXXXX)
server_pid=
wm_pid=
number=

# Xvfb removes its socket and lock file when it is stopped; after a harder
# end they stay, and are removed here while the lock still names our server.
remove_server_files() {
  local lock="/tmp/.X$number-lock"
  [ -n "$number" ] && [ -n "$server_pid" ] && [ -f "$lock" ] || return 0
  [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "$server_pid" ] || return 0
  rm -f "/tmp/.X11-unix/X$number" "$lock"
}

cleanup() {
  stop_process "$wm_pid"
  stop_process "$server_pid"
  remove_server_files
  rm -rf "$work"
}
trap cleanup EXIT
exit_on_signals

fail_start() {
  echo "with-xvfb.sh: $*" >&2
  for log in "$work/xvfb.log" "$work/openbox.log"; do
    [ -s "$log" ] || continue
    echo "---- $(basename "$log" .log) output ----" >&2
    cat "$log" >&2
  done
  exit 1
}

# The number arrives through a pipe: a server that fails to start closes it
# at once, and the read returns instead of waiting out the time limit.
mkfifo "$work/display"
setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
  "${server_options[@]}" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server_pid=$!
read_status=0
read -r -t 20 number <"$work/display" || read_status=$?
if ! [[ "$number" =~ ^[0-9]+$ ]]; then
  [ $read_status -gt 128 ] && fail_start "Xvfb took no display within 20 s"
  fail_start "Xvfb ended before it took a display"
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY WAYLAND_SOCKET

if [ $wm = 1 ]; then
  # Openbox runs the --startup command once it manages windows; a window
  # mapped while it is still starting can be left unmanaged and unmapped.
  setpriv --pdeathsig TERM -- openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until "$wm_pid" 200 "openbox exited" "openbox did not start within 20 s" \
    test -e "$work/wm-ready"
fi
# The logs were wanted only if the start failed: with the folder gone now, a
# launcher killed outright leaves nothing behind.
rm -rf "$work"

run_command "$@"

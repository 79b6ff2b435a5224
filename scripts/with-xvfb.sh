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

# The launcher's own variables carry its prefix: the command inherits the
# caller's exported variables, and a caller's "work" or "log" must reach it
# unchanged.
xvfb_screen=1920x1080x24
xvfb_wm=0
xvfb_server_options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --screen)
      [ $# -ge 2 ] || die "--screen needs WxHxD"
      xvfb_screen=$2
      shift 2
      ;;
    --wm)
      xvfb_wm=1
      shift
      ;;
    *)
      xvfb_server_options+=("$1")
      shift
      ;;
  esac
done
[[ "$xvfb_screen" =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || die "--screen: '$xvfb_screen' is not WxHxD"
[ $# -ge 2 ] || die "usage: with-xvfb.sh [--screen WxHxD] [--wm] [Xvfb option ...] -- command [args...]"
shift
command -v Xvfb >/dev/null || die "Xvfb is not installed (scripts/deps.sh installs it)"
[ $xvfb_wm = 0 ] || command -v openbox >/dev/null || die "openbox is not installed (scripts/deps.sh installs it)"

xvfb_work=$(mktemp -d /tmp/brix-xvfb.XXXXXX)
server_pid=
wm_pid=
xvfb_number=

# Xvfb removes its socket and lock file when it is stopped; after a harder
# end they stay, and are removed here while the lock still names our server.
remove_server_files() {
  local lock="/tmp/.X$xvfb_number-lock"
  [ -n "$xvfb_number" ] && [ -n "$server_pid" ] && [ -f "$lock" ] || return 0
  [ "$(tr -d ' \n' <"$lock" 2>/dev/null)" = "$server_pid" ] || return 0
  rm -f "/tmp/.X11-unix/X$xvfb_number" "$lock"
}

cleanup() {
  stop_process "$wm_pid"
  stop_process "$server_pid"
  remove_server_files
  rm -rf "$xvfb_work"
}
trap cleanup EXIT
exit_on_signals

fail_start() {
  echo "with-xvfb.sh: $*" >&2
  for xvfb_log in "$xvfb_work/xvfb.log" "$xvfb_work/openbox.log"; do
    [ -s "$xvfb_log" ] || continue
    echo "---- $(basename "$xvfb_log" .log) output ----" >&2
    cat "$xvfb_log" >&2
  done
  exit 1
}

# The number arrives through a pipe: a server that fails to start closes it
# at once, and the read returns instead of waiting out the time limit.
mkfifo "$xvfb_work/display"
setpriv --pdeathsig TERM -- Xvfb -displayfd 3 -screen 0 "$xvfb_screen" -nolisten tcp -noreset \
  "${xvfb_server_options[@]}" 3>"$xvfb_work/display" >"$xvfb_work/xvfb.log" 2>&1 &
server_pid=$!
xvfb_read_status=0
read -r -t 20 xvfb_number <"$xvfb_work/display" || xvfb_read_status=$?
if ! [[ "$xvfb_number" =~ ^[0-9]+$ ]]; then
  [ $xvfb_read_status -gt 128 ] && fail_start "Xvfb took no display within 20 s"
  fail_start "Xvfb ended before it took a display"
fi
export DISPLAY=":$xvfb_number"
unset WAYLAND_DISPLAY WAYLAND_SOCKET

if [ $xvfb_wm = 1 ]; then
  # Openbox runs the --startup command once it manages windows; a window
  # mapped while it is still starting can be left unmanaged and unmapped.
  setpriv --pdeathsig TERM -- openbox --startup "touch $xvfb_work/wm-ready" >"$xvfb_work/openbox.log" 2>&1 &
  wm_pid=$!
  wait_until "$wm_pid" 200 "openbox exited" "openbox did not start within 20 s" \
    test -e "$xvfb_work/wm-ready"
fi
# The logs were wanted only if the start failed: with the folder gone now, a
# launcher killed outright leaves nothing behind.
rm -rf "$xvfb_work"

run_command "$@"

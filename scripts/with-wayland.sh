#!/usr/bin/env bash
# Runs one command on a private headless Wayland compositor, started for it
# and stopped after it. Every script and test that needs a compositor of its
# own starts it here.
#
# Usage: scripts/with-wayland.sh sway|weston [--nested] [--size WxH] [--scale N] -- command [args...]
#
#   sway    wlroots' headless backend with the pixman renderer and no input
#           devices; every window floats at the size its client asks for.
#           sway will not run as root: run as root, this script creates the
#           system user brix-wayland and starts sway as that user. The command
#           still runs as the caller (root reaches the user's socket).
#   weston  the headless backend with --debug, so weston-screenshooter works;
#           no server-side decorations, so clients draw their own.
#   --nested  (weston only) weston's Wayland backend instead of the headless
#           one: its output is a window on the compositor the caller runs on
#           (WAYLAND_DISPLAY), where that compositor's pointer reaches it.
#
# The command runs with:
#   WAYLAND_DISPLAY, XDG_RUNTIME_DIR  the compositor's socket;
#   SWAYSOCK                          sway's IPC socket (sway only, for swaymsg);
#   BRIX_COMPOSITOR                   sway or weston;
#   BRIX_COMPOSITOR_PID               the compositor's process, for tests
#                                     that take it away;
#   BRIX_COMPOSITOR_LOG               the compositor's output so far;
# and without DISPLAY, so nothing can fall back to X11 unnoticed.
# The output is 1920 x 1080 unless --size says otherwise (its mode, in the
# output's own pixels), at scale 1 unless --scale says otherwise (a whole
# number for weston; sway also takes fractions such as 1.5).
# The script ends with the command's status; with 1 if the compositor did not
# come up (its log is printed then); with 128 + N when signal N stopped it,
# after passing the signal on to the command. The compositor and its runtime
# folder are gone when it ends; killed outright, it still takes the
# compositor with it (the compositor's parent-death signal).
set -euo pipefail
# shellcheck source=lib/run-command.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/run-command.sh"

die() {
  echo "with-wayland.sh: $*" >&2
  exit 1
}

[ $# -ge 1 ] || die "usage: with-wayland.sh sway|weston [--nested] [--size WxH] [--scale N] -- command [args...]"
# The launcher's own variables carry its prefix, so that the caller's
# exported ones reach the command unchanged.
wl_compositor=$1
shift
case "$wl_compositor" in
  sway | weston) ;;
  *) die "unknown compositor '$wl_compositor' (sway or weston)" ;;
esac
wl_size=1920x1080
wl_scale=1
wl_nested=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --nested)
      [ "$wl_compositor" = weston ] || die "--nested is for weston"
      wl_nested=1
      shift
      ;;
    --size)
      [ $# -ge 2 ] || die "--size needs WxH"
      wl_size=$2
      shift 2
      ;;
    --scale)
      [ $# -ge 2 ] || die "--scale needs a number"
      wl_scale=$2
      shift 2
      ;;
    *) die "unknown option '$1'" ;;
  esac
done
[[ "$wl_size" =~ ^[0-9]+x[0-9]+$ ]] || die "--size: '$wl_size' is not WxH"
if [ "$wl_compositor" = weston ]; then
  [[ "$wl_scale" =~ ^[1-9]$ ]] || die "--scale: weston takes a whole scale from 1 to 9, not '$wl_scale'"
else
  [[ "$wl_scale" =~ ^[0-9]+([.][0-9]+)?$ ]] || die "--scale: '$wl_scale' is not a number"
fi
[ $# -ge 2 ] || die "no command after --"
shift
command -v "$wl_compositor" >/dev/null || die "$wl_compositor is not installed (scripts/deps.sh)"
wl_parent=
if [ $wl_nested = 1 ]; then
  wl_parent=${WAYLAND_DISPLAY:-}
  [ -n "$wl_parent" ] || die "--nested: WAYLAND_DISPLAY names no compositor to run on"
  [ "${wl_parent:0:1}" = / ] || wl_parent="${XDG_RUNTIME_DIR:-}/$wl_parent"
  [ -S "$wl_parent" ] || die "--nested: no compositor socket $wl_parent"
fi

wl_width=${wl_size%x*}
wl_height=${wl_size#*x}
wl_runtime=$(mktemp -d /tmp/brix-wayland.XXXXXX)
chmod 700 "$wl_runtime"
wl_log="$wl_runtime/compositor.log"
compositor_pid=

cleanup() {
  stop_process "$compositor_pid"
  rm -rf "$wl_runtime"
}
trap cleanup EXIT
exit_on_signals

weston_answers() {
  [ -S "$wl_runtime/$WAYLAND_DISPLAY" ] && XDG_RUNTIME_DIR="$wl_runtime" weston-info >/dev/null 2>&1
}

fail_start() {
  echo "with-wayland.sh: $wl_compositor did not come up: $*" >&2
  echo "---- $wl_compositor log ----" >&2
  cat "$wl_log" >&2 2>/dev/null || true
  exit 1
}

unset DISPLAY WAYLAND_SOCKET SWAYSOCK
export WAYLAND_DISPLAY=

case "$wl_compositor" in
  sway)
    wl_run_as=(setpriv --pdeathsig TERM --)
    if [ "$(id -u)" -eq 0 ]; then
      wl_user=brix-wayland
      if ! id -u "$wl_user" >/dev/null 2>&1; then
        # Another run may create it at the same moment.
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
          "$wl_user" 2>/dev/null || id -u "$wl_user" >/dev/null ||
          die "could not create the user $wl_user for sway"
      fi
      chown "$wl_user:" "$wl_runtime"
      wl_run_as=(setpriv --pdeathsig TERM --reuid="$wl_user" --regid="$wl_user" --init-groups --)
    fi
    # sway runs this once it listens: the socket names tell us it is up.
    cat >"$wl_runtime/ready.sh" <<'EOF'
#!/bin/sh
printf '%s\n%s\n' "$WAYLAND_DISPLAY" "$SWAYSOCK" >"$XDG_RUNTIME_DIR/ready.tmp" &&
  mv "$XDG_RUNTIME_DIR/ready.tmp" "$XDG_RUNTIME_DIR/ready"
EOF
    chmod 755 "$wl_runtime/ready.sh"
    # Floating windows keep the size their client asks for (tiled ones fill
    # the output); no minimum of sway's own, so a client's own one shows.
    cat >"$wl_runtime/config" <<EOF
xwayland disable
output * mode --custom ${wl_width}x${wl_height}@60Hz position 0 0 scale $wl_scale
for_window [app_id=".*"] floating enable
floating_minimum_size -1 x -1
exec $wl_runtime/ready.sh
EOF
    chmod 644 "$wl_runtime/config"
    env -i PATH="$PATH" HOME="$wl_runtime" XDG_RUNTIME_DIR="$wl_runtime" \
      WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
      "${wl_run_as[@]}" sway --config "$wl_runtime/config" >"$wl_log" 2>&1 &
    compositor_pid=$!
    wait_until "$compositor_pid" 150 "it exited" "no socket after 15 s" test -s "$wl_runtime/ready"
    WAYLAND_DISPLAY=$(sed -n 1p "$wl_runtime/ready")
    SWAYSOCK=$(sed -n 2p "$wl_runtime/ready")
    export SWAYSOCK
    [ -S "$wl_runtime/$WAYLAND_DISPLAY" ] || fail_start "no socket $wl_runtime/$WAYLAND_DISPLAY"
    wl_outputs=$(swaymsg -s "$SWAYSOCK" -t get_outputs -r) || fail_start "swaymsg does not answer"
    [ "$(jq 'length' <<<"$wl_outputs")" -ge 1 ] || fail_start "no output"
    ;;
  weston)
    WAYLAND_DISPLAY=wayland-brix
    wl_backend=(--backend=headless-backend.so)
    wl_parent_env=()
    if [ $wl_nested = 1 ]; then
      wl_backend=(--backend=wayland-backend.so)
      wl_parent_env=(WAYLAND_DISPLAY="$wl_parent")
    fi
    env -i PATH="$PATH" HOME="$wl_runtime" XDG_RUNTIME_DIR="$wl_runtime" "${wl_parent_env[@]}" \
      setpriv --pdeathsig TERM -- \
      weston "${wl_backend[@]}" --socket="$WAYLAND_DISPLAY" --debug \
      --use-pixman --width="$wl_width" --height="$wl_height" --scale="$wl_scale" --idle-time=0 \
      --no-config >"$wl_log" 2>&1 &
    compositor_pid=$!
    wait_until "$compositor_pid" 150 "it exited" "no answer on its socket after 15 s" \
      weston_answers
    ;;
esac

export XDG_RUNTIME_DIR="$wl_runtime"
export WAYLAND_DISPLAY
export BRIX_COMPOSITOR="$wl_compositor"
export BRIX_COMPOSITOR_PID="$compositor_pid"
export BRIX_COMPOSITOR_LOG="$wl_log"
run_command "$@"

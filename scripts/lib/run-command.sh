# Sourced by the server launchers (with-xvfb.sh, with-wayland.sh): runs the
# caller's command while a private server it depends on lives, and stops
# processes the launcher started.

# Stops a process started by this shell: stop_process PID [SIGNAL] [TENTHS]
# sends SIGNAL (TERM unless given), then SIGKILL if the process is still there
# after TENTHS tenths of a second (5 s unless given).
stop_process() {
  local pid=$1 signal=${2:-TERM} tenths=${3:-50}
  [ -n "$pid" ] || return 0
  kill -s "$signal" "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Waits while a server starts: wait_until PID TENTHS DIED TIMEOUT TEST...
# runs TEST every tenth of a second until it succeeds, and fails the start
# (the launcher's fail_start) with DIED when process PID has gone, or with
# TIMEOUT after TENTHS tries.
wait_until() {
  local pid=$1 tenths=$2 died=$3 timeout=$4
  shift 4
  for _ in $(seq 1 "$tenths"); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail_start "$died"
    sleep 0.1
  done
  "$@" || fail_start "$timeout"
}

# Until the command runs, a signal ends the launcher through its EXIT trap,
# which stops what has been started so far.
exit_on_signals() {
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# Runs "$@" and exits with its status. The command runs in the background so
# that a signal to the launcher is handled at once, not when the command
# happens to end: the signal is passed on to the command, and the launcher
# ends with 128 + its number once the command has gone (the EXIT trap then
# stops the server). A background job of a script would ignore SIGINT and
# SIGQUIT and read /dev/null: both are put back, so Ctrl-C and standard input
# reach the command as they would in the foreground.
run_command() {
  command_pid=
  trap 'forward_signal TERM 15' TERM
  trap 'forward_signal INT 2' INT
  trap 'forward_signal HUP 1' HUP
  ( trap - INT QUIT; exec "$@" ) <&0 &
  command_pid=$!
  local status=0
  wait "$command_pid" || status=$?
  command_pid=
  exit "$status"
}

forward_signal() {
  trap '' TERM INT HUP
  # A command that ignores the signal has 10 s before it is killed.
  stop_process "${command_pid:-}" "$1" 100
  exit $((128 + $2))
}

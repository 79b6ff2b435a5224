#!/usr/bin/env bash
# Writes app/startup-order.ld, the list of the code the demo runs from exec
# to its first frame, which its link (with the archives of the system
# libraries) gathers at the front of the executable: start-up then touches a
# few hundred contiguous kilobytes of code instead of pages spread over all
# of it, and the kernel's fault-around (64 kB a fault) maps that much less.
# It builds the Release demo (build-bench, as scripts/bench-startup.sh),
# links it once more with a map, runs it under callgrind on a private Xvfb
# and on a private headless sway until it has drawn its first frame and
# settled (each after a first run that wrote its face cache), and keeps
# every input section in which a run executed a function, in the order the
# code first ran in either run: a start then faults in a dense stretch from
# the front.
# Run it again after changes that move much of the start-up code: a section
# no longer there matches nothing, and new code only loses the gathering.
# Usage: scripts/startup-order.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
for tool in valgrind callgrind_control nm python3; do
  command -v "$tool" >/dev/null || { echo "startup-order.sh: $tool is missing" >&2; exit 1; }
done
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIX_WERROR=OFF >/dev/null
ninja -C build-bench -j "$(nproc)" BrixDemo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same link, to a file of our own, with a map.
link=$(ninja -C build-bench -t commands app/BrixDemo | tail -n 1)
[[ "$link" == *" -o app/BrixDemo "* ]] || { echo "startup-order.sh: no link command for the demo" >&2; exit 1; }
(cd build-bench && eval "${link/ -o app\/BrixDemo / -o $work/demo -Wl,-Map=$work/demo.map }")

# One run under callgrind: a record every few thousand basic blocks, so
# that the records' order tells when each function first ran, and the last
# (callgrind_control -d) once the program has had time to show its first
# frame under valgrind.
cat >"$work/run.sh" <<'RUN'
#!/usr/bin/env bash
set -euo pipefail
# A first run, left to its first idle moment, writes the face cache: the run
# recorded is a start as every one after the first is.
"$1" &
sleep 2
kill $! && wait $! || true
valgrind --tool=callgrind --demangle=no --dump-every-bb=5000 --callgrind-out-file="$2.%p" \
  "$1" 2>"$2.log" &
pid=$!
sleep 8
callgrind_control -d "$pid" >/dev/null 2>&1
sleep 1
kill "$pid"
wait "$pid" || true
ls "$2".*.1 >/dev/null || { echo "startup-order.sh: no records from $2" >&2; cat "$2.log" >&2; exit 1; }
RUN
chmod +x "$work/run.sh"
scripts/with-xvfb.sh -br -- "$work/run.sh" "$work/demo" "$work/x11"
scripts/with-wayland.sh sway -- "$work/run.sh" "$work/demo" "$work/sway"
scripts/lib/startup-order.py "$work/demo" "$work/demo.map" app/startup-order.ld \
  --run "$work"/sway.* --run "$work"/x11.*

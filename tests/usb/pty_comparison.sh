#!/usr/bin/env bash
# The same update through the pseudo-terminal simulator and the demo program, pressed and timed by
# the USB test's own window driver: the figure the USB test's press-to-success time stands beside.
# Usage: pty_comparison.sh BUILD_DIR OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/../../scripts/waits.sh"

rm -rf "$out"
mkdir -p "$out"
"$build/watch-sim" --ports-file "$work/ports" --dump "$work/flash.bin" --exit-with-parent \
  >"$out/watch.log" 2>&1 &
sim_pid=$!
wait_for_line "$out/watch.log" '^READY' 10 || { echo "pty_comparison: no simulator" >&2; exit 1; }
ZARNU_PROGRAM="$build/zarnu-updater-demo --ports-file $work/ports" \
  timeout -k 5 120 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  wish8.6 "$here/guest/drive_window.tcl" "$out/window.txt" press >"$out/driver.log" 2>&1
awk '$1 == "box1.title" { title = $2 } $1 == "box1.ms" { ms = $2 }
     END { if (title != "Erfolg") exit 1; print ms }' "$out/window.txt"

#!/usr/bin/env bash
# Runs a program on a private Xvfb display whose one screen has the size given, e.g. 1366x768x24.
#
#   on_screen.sh SIZE PROGRAM [ARGUMENT...]
set -euo pipefail
size=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/../../scripts/waits.sh"
wait_for_line "$work/display" '^[0-9]+$' 20 || { echo "Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=":$(cat "$work/display")" "$@" || status=$?
exit "$status"

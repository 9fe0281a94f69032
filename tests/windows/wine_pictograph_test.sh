#!/usr/bin/env bash
# Tk's measure of the pictographs under Wine: in a font that has them (see
# pictograph_widths.cpp), not as boxes.
#
#   wine_pictograph_test.sh PICTOGRAPH_WIDTHS_EXE WORK
set -euo pipefail
exe=$1 work=$2
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session
status=0
timeout 120 wine "$exe" </dev/null >"$work/out.txt" 2>&1 || status=$?
sed 's/\r$//' "$work/out.txt"
((status == 0)) || fail "a pictograph is not measured in a font that has it (status $status)"
echo "PASS: the pictographs are measured in a font that has them"

#!/usr/bin/env bash
# The window under Wine on a laptop's 1366x768 screen, with the four step pictures beside the
# program (see window_checks.cpp).
#
#   wine_window_test.sh WINDOW_CHECKS_EXE PICTURES_DIR WORK
set -euo pipefail
exe=$1 pictures=$2 work=$3
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session 1366x768x24
mkdir "$work/program"
cp "$exe" "$pictures"/[1-4].png "$work/program/"
status=0
timeout 120 wine "$work/program/$(basename "$exe")" </dev/null >"$work/out.txt" 2>&1 || status=$?
sed 's/\r$//' "$work/out.txt"
((status == 0)) || fail "the window does not fit or does not answer as it should (status $status)"
echo "PASS: the window fits the screen, answers Return and shows its status panel"

#!/usr/bin/env bash
# The log's menu, the clipboard and the system's save dialog under Wine (see
# log_menu_checks.cpp), with pictures of the open menu and of the dialog in WORK.
#
#   wine_log_menu_test.sh LOG_MENU_CHECKS_EXE WORK
set -euo pipefail
exe=$1 work=$2
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session 1024x768x24
use_virtual_desktop 1024x768
status=0
timeout 120 wine "$exe" </dev/null >"$work/out.txt" 2>&1 &
program=$!
screenshot_after_line "$work/out.txt" '^MENU OPEN' 30 "$work/log-menu.png" ||
  echo "no picture of the menu" >&2
screenshot_after_line "$work/out.txt" '^DIALOG OPEN' 30 "$work/save-dialog.png" ||
  echo "no picture of the dialog" >&2
wait "$program" || status=$?
sed 's/\r$//' "$work/out.txt"
((status == 0)) || fail "the log's menu does not work as it should (status $status)"
[[ -s "$work/log-menu.png" && -s "$work/save-dialog.png" ]] || fail "pictures missing"
echo "PASS: the log's menu copies and saves under Wine; pictures in $work"

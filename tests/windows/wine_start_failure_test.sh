#!/usr/bin/env bash
# The Windows program with its script library damaged (a copy whose init.tcl asks for a Tcl it
# does not carry), started as from Explorer: Tk cannot start, and the user sees why in a message
# box titled "Fehler" instead of nothing; once it is closed, the program ends with status 1.
#
#   wine_start_failure_test.sh EXE WORK
set -euo pipefail
exe=$1 work=$2
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session

damaged="$work/zarnu-updater.exe"
cp "$exe" "$damaged"
line='package require -exact Tcl 8.6.13'
[[ $(grep -c -a -F "$line" "$damaged") == 1 ]] || fail "init.tcl's version line is not in the .exe once"
perl -0777 -pi -e 's/package require -exact Tcl 8\.6\.13/package require -exact Tcl 9.6.13/' "$damaged"

(
  cd "$work"
  status=0
  wine "$damaged" </dev/null >"$work/out.txt" 2>&1 || status=$?
  echo "$status" >"$work/status"
) &
deadline=$((SECONDS + 90)) box=""
while ((SECONDS < deadline)) && [[ ! -f "$work/status" ]]; do
  box=$(wait_for_window "Fehler" 1) && break
done
[[ -n "$box" ]] || {
  cat "$work/out.txt" >&2
  fail "no message box titled \"Fehler\"; the program ended with $(cat "$work/status" 2>/dev/null)"
}
sleep 1  # let Wine draw the box's text
import -window root "$work/screenshot.png"
echo "screenshot: $work/screenshot.png"
# Return on the box's one button, OK. Without a window manager the box has the focus only when
# given it, and Wine takes real key presses only (XTEST), no sent events.
xdotool windowfocus "$box"
sleep 0.5
xdotool key Return
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && [[ ! -f "$work/status" ]]; do sleep 0.2; done
[[ -f "$work/status" ]] || fail "the program did not end once the box was closed"
[[ $(cat "$work/status") == 1 ]] || fail "exit status $(cat "$work/status"), not 1"
echo "PASS: box \"Fehler\" shown, exit status 1; $(tr -d '\r' <"$work/out.txt" | tr '\n' ';')"

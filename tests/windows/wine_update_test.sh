#!/usr/bin/env bash
# A whole update of the simulated watch by the demo program under Wine, with the real bossac.exe:
# the simulator's pseudo-terminals are offered to Wine as COM ports (HKLM\Software\Wine\Ports),
# and the demo reads a ports file that names those COM ports. Passes when the demo reports
# success and the simulated flash holds the firmware from 0x2000 on.
#
# Given CLOSE_WINDOW (tests/e2e/close_window of the Linux build), the window is closed 1 s into
# a slow erase instead: passes when the program ends at once, a second instance started then is
# refused with "Ein anderes Update läuft bereits.", and bossac.exe still finishes the flash, the
# watch reset by it.
#
#   wine_update_test.sh DEMO_EXE WATCH_SIM FIRMWARE WORK [CLOSE_WINDOW]
set -euo pipefail
demo=$1 watch_sim=$2 firmware=$3 work=$4 close_window=${5:-}
source "$(dirname "$0")/wine_session.sh"
sim_pid=""
mapper_pid=""
driver_pid=""
cleanup() {
  stop_process "$mapper_pid"
  stop_process "$driver_pid"
  stop_process "$sim_pid"
  stop_session
}
trap cleanup EXIT

start_session
mkdir "$work/links"

# The simulator's ports keep their link names for its whole life: the watch's and its loader's,
# which Windows gives another COM port than the watch's.
declare -A com_port=([ttyACM-app]=COM5 [ttyACM-loader]=COM6)
for link in "${!com_port[@]}"; do
  wine reg add 'HKLM\Software\Wine\Ports' /v "${com_port[$link]}" /d "$work/links/$link" /f \
    </dev/null >/dev/null 2>&1 || fail "cannot map ${com_port[$link]}"
done
# Wine makes its COM devices from that key when it starts.
wineserver -k
timeout 120 wineboot </dev/null >/dev/null 2>&1 || fail "wineboot after the port mapping failed"

slow_erase=()
[[ -n "$close_window" ]] && slow_erase=(--reply-delay-ms 1 --erase-delay-ms 3000 --write-delay-ms 100)
"$watch_sim" --ports-file "$work/sim-ports" --link-dir "$work/links" --dump "$work/flash.bin" \
  --app-name ttyACM-app --loader-name ttyACM-loader --exit-with-parent "${slow_erase[@]}" >"$work/sim.log" 2>&1 &
sim_pid=$!
wait_for_line "$work/sim.log" '^READY' 20 || fail "the simulated watch did not start"

# A pseudo-terminal has no DTR line, so the simulator reads the fall of DTR off HUPCL at the
# 1200-baud close. Wine clears HUPCL whatever the program asks, and its close of the port reaches
# the simulator as NO-HANGUP. Here the test stands in for the USB driver, which drops DTR at that
# close on Windows: it closes the port once more at 1200 baud, with HUPCL.
drop_dtr_after_wines_close() {
  wait_for_line "$work/sim.log" '^NO-HANGUP' 120 || return 0
  stty -F "$work/links/ttyACM-app" 1200 hupcl
}
drop_dtr_after_wines_close &
driver_pid=$!

# The ports file of the demo: the simulator's, each link named by its COM port.
map_ports() {
  while true; do
    sed -e "s|^$work/links/ttyACM-app\t|COM5\t|" -e "s|^$work/links/ttyACM-loader\t|COM6\t|" \
      "$work/sim-ports" >"$work/ports.new" 2>/dev/null || : >"$work/ports.new"
    cmp -s "$work/ports.new" "$work/ports" || mv "$work/ports.new" "$work/ports"
    sleep 0.1
  done
}
map_ports &
mapper_pid=$!
wait_for_line "$work/ports" '^COM5' 10 || fail "the ports file shows no COM5: $(cat "$work/sim-ports")"

# The close is sent to the window as an X window of its own, which a virtual desktop would hide.
[[ -n "$close_window" ]] || use_virtual_desktop 1024x960
timeout 300 wine "$demo" --ports-file "Z:$work/ports" --autostart </dev/null >"$work/demo.log" 2>&1 &
demo_pid=$!
if [[ -n "$close_window" ]]; then
  wait_for_line "$work/sim.log" '^ERASE' 120 || fail "bossac.exe did not erase"
  sleep 1
  "$close_window" "$(basename "$demo")" || fail "no window of $(basename "$demo") to close"
  for ((i = 0; i < 50; i++)); do kill -0 "$demo_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$demo_pid" 2>/dev/null && fail "the program did not end when its window was closed"
  # Started again while the first one's bossac.exe still writes: it must leave the port to it.
  timeout 120 wine "$demo" --ports-file "Z:$work/ports" --autostart </dev/null \
    >"$work/second.log" 2>&1 || true
  grep -q 'Ein anderes Update läuft bereits' "$work/second.log" || {
    sed 's/\r$//' "$work/second.log" >&2
    fail "the second instance did not leave the port to the running tool"
  }
  grep -q '^RESET' "$work/sim.log" && fail "the flash was over before the second instance came"
  wait_for_line "$work/sim.log" '^RESET' 120 || fail "bossac.exe did not finish the flash"
else
  # The result box stays open for 2 seconds; the demo prints its text as it shows it.
  screenshot_after_line "$work/demo.log" '^(Erfolg|Fehler)' 300 "$work/screenshot.png" &&
    echo "screenshot: $work/screenshot.png"
fi
demo_status=0
wait "$demo_pid" || demo_status=$?
stop_process "$sim_pid"  # the simulator writes its flash on exit
sim_pid=""
echo "simulator: $(tr '\n' ';' <"$work/sim.log")"
grep -q '^NO-HANGUP' "$work/sim.log" || fail "the program's 1200-baud close did not reach COM5"

((demo_status == 0)) || {
  sed 's/\r$//' "$work/demo.log" >&2
  fail "the demo ended with status $demo_status"
}
size=$(stat -c %s "$firmware")
cmp -s -n "$size" <(tail -c +8193 "$work/flash.bin") "$firmware" ||
  fail "the simulated flash does not hold the firmware"
echo "PASS: the simulated flash holds the firmware ($size bytes) from 0x2000 on"

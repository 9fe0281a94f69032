#!/usr/bin/env bash
# A whole update of the simulated watch in the real window.
#
# With a display the user presses the start button. Without one the demo runs under a private
# Xvfb with --autostart, saves a screenshot of the finished window and says where. Either way it
# reports at the end whether the simulated flash holds the image.
set -uo pipefail

build=$(cd "${1:-build}" && pwd)
firmware="$build/sample-firmware.bin"
screenshot="$build/demo-screenshot.png"
work=$(mktemp -d)
sim_pid=""
xvfb_pid=""

cleanup() {
  [[ -n "$sim_pid" ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/waits.sh"

"$build/watch-sim" --ports-file "$work/ports" --link-dir "$work/links" --dump "$work/flash.bin" \
  --exit-with-parent >"$work/sim.log" 2>&1 &
sim_pid=$!
if ! wait_for_line "$work/sim.log" '^READY' 10; then
  echo "demo: the simulated watch did not start:" >&2
  cat "$work/sim.log" >&2
  exit 1
fi
echo "Simulierte Uhr bereit: $(grep -m1 '^APP ' "$work/sim.log" | cut -d' ' -f2-)"

if [[ -n "${DISPLAY:-}" ]] && xset q >/dev/null 2>&1; then
  echo "Drücken Sie im Fenster auf \"Update starten\"; schließen Sie es, wenn das Update fertig ist."
  "$build/zarnu-updater-demo" --ports-file "$work/ports"
  demo_status=$?
else
  Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for_line "$work/display" '^[0-9]+$' 10 || { echo "demo: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  echo "Kein Bildschirm: das Demo läuft unter Xvfb ($DISPLAY) und drückt selbst auf Start."
  "$build/zarnu-updater-demo" --ports-file "$work/ports" --autostart >"$work/demo.log" 2>&1 &
  demo_pid=$!
  screenshot_result_box "$demo_pid" "$screenshot" 120 &&
    echo "Bildschirmfoto des fertigen Fensters: $screenshot"
  wait "$demo_pid"
  demo_status=$?
  sed -n '1,5p' "$work/demo.log"
fi

kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null  # the simulator dumps its flash on exit
sim_pid=""
echo "Ereignisse der simulierten Uhr:"
sed 's/^/  /' "$work/sim.log"

size=$(stat -c %s "$firmware")
if [[ -f "$work/flash.bin" ]] && cmp -s -n "$size" <(tail -c +8193 "$work/flash.bin") "$firmware"; then
  echo "Ergebnis: der simulierte Flash enthält ab 0x2000 die Firmware ($size Bytes)."
  flash_ok=1
else
  echo "Ergebnis: der simulierte Flash enthält die Firmware NICHT."
  flash_ok=0
fi
[[ $demo_status -eq 0 && $flash_ok -eq 1 ]]

#!/bin/bash
# The USB test's scenarios, run as root in the guest: the simulated watch on dummy_hcd through
# gadgetfs, a second board through configfs where a scenario needs one, and the installed
# program as an ordinary user under Xvfb, pressed through the X server. Each scenario leaves
# RESULTS/NAME/ with its checks ("ok: ..." / "FAILED: ...") and what it saw.
# Usage: scenarios.sh [SCENARIO...]   (none: all)
set -uo pipefail
work=/mnt/work
results=$work/results
firmware=$work/sample-firmware.bin
serial=QV7-0001
watch_link=/dev/serial/by-id/usb-zarnu_QV7_Zero_Watch_$serial-if00
loader_link=/dev/serial/by-id/usb-zarnu_QV7_BOSSA_Loader_$serial-if00
board=/sys/kernel/config/usb_gadget/board
rule=/usr/lib/udev/rules.d/70-zarnu-updater.rules
all=(no-access update new-name in-loader second-loader second-watch unplug modem-manager
     modem-manager-without-rule)
mkdir -p "$results"

say() { echo "usb-test: $*"; }
millis() { date +%s%3N; }

wait_for() {  # SECONDS COMMAND...
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    (($(date +%s) < deadline)) || return 1
    sleep 0.1
  done
}

setup_system() {
  local started
  started=$(millis)
  # Two controllers: the watch's, and one for a second board.
  modprobe dummy_hcd num=2 && modprobe gadgetfs && modprobe libcomposite || return 1
  mkdir -p /dev/gadget
  mount -t gadgetfs gadgetfs /dev/gadget || return 1
  mountpoint -q /sys/kernel/config || mount -t configfs configfs /sys/kernel/config
  /usr/lib/systemd/systemd-udevd --daemon || return 1
  udevadm trigger --action=add && udevadm settle
  # ModemManager runs only where a scenario starts it, never by D-Bus activation.
  rm -f /usr/share/dbus-1/system-services/org.freedesktop.ModemManager1.service
  useradd -m -G dialout -s /bin/bash watcher
  useradd -m -s /bin/bash outsider
  # As a user installs the package: apt takes its Depends from what is installed.
  apt-get install -y -q "$work/zarnu-updater.deb" >"$results/install.log" 2>&1 ||
    { cat "$results/install.log"; return 1; }
  say "system ready in $(($(millis) - started)) ms: $(uname -r), $(ls /dev/gadget | tr '\n' ' ')"
}

# --- the scenario's parts ----------------------------------------------------------------------

watch_pid=""
board_reader_pid=""
monitor_pid=""
mm_pid=""

start_udev_log() {
  udevadm monitor --udev --subsystem-match=tty >"$dir/udev.log" 2>&1 &
  monitor_pid=$!
  sleep 0.3
}

# Each line with the guest's clock in milliseconds in front.
stamp_lines() {
  local line
  while IFS= read -r line; do echo "$(millis) $line"; done
}

# gadgetfs completes a control request's data stage without the device program, and an unread
# request is dropped when the host sends the next: the 1200-baud line coding is lost when the
# program's DTR drop comes before the watch has read it (a real board's firmware sees every
# request). So the watch and the program share one CPU of the guest, where the watch, served at
# real-time priority, always runs before the program's next request.
shared_cpu=0

# The watch's events, as it prints them in watch.log and with their times in watch-times.log.
start_watch() {  # OPTION...
  taskset -c "$shared_cpu" "$work/watch-usb-sim" --dump "$dir/flash.bin" "$@" 2>"$dir/watch.err" \
    > >(tee "$dir/watch.log" | stamp_lines >"$dir/watch-times.log") &
  watch_pid=$!
}

watch_said() { grep -q "$@" "$dir/watch.log"; }
present() { [[ -e $1 ]]; }
absent() { [[ ! -e $1 ]]; }

wait_for_port() {  # LINK
  wait_for 30 present "$1" && udevadm settle
}

stop_watch() {
  [[ -n $watch_pid ]] || return 0
  kill -TERM "$watch_pid" 2>/dev/null
  wait "$watch_pid" 2>/dev/null
  watch_pid=""
  wait_for 10 absent "$watch_link"
  wait_for 10 absent "$loader_link"
  udevadm settle
}

# A second board: the kernel's own CDC-ACM function on the second controller. What the host
# sends it arrives at the gadget side's ttyGS0 and is kept in board-heard.bin.
start_board() {  # PRODUCT VENDOR PRODUCT_ID
  mkdir -p "$board/strings/0x409" "$board/configs/c.1" "$board/functions/acm.usb0"
  echo "$2" >"$board/idVendor"
  echo "$3" >"$board/idProduct"
  echo "other maker" >"$board/strings/0x409/manufacturer"
  echo "$1" >"$board/strings/0x409/product"
  echo "B-0002" >"$board/strings/0x409/serialnumber"
  ln -s "$board/functions/acm.usb0" "$board/configs/c.1/"
  echo dummy_udc.1 >"$board/UDC"
  wait_for 10 present /dev/ttyGS0 || return 1
  stty -F /dev/ttyGS0 raw -echo
  cat /dev/ttyGS0 >"$dir/board-heard.bin" &
  board_reader_pid=$!
  wait_for 30 board_listed && udevadm settle
}

board_listed() { compgen -G "/dev/serial/by-id/usb-other_maker_*" >/dev/null; }
board_port() { readlink -f /dev/serial/by-id/usb-other_maker_*; }

stop_board() {
  [[ -d $board ]] || return 0
  echo "" >"$board/UDC" 2>/dev/null
  [[ -n $board_reader_pid ]] && kill "$board_reader_pid" 2>/dev/null && wait "$board_reader_pid"
  board_reader_pid=""
  rm -f "$board/configs/c.1/acm.usb0"
  rmdir "$board/configs/c.1" "$board/functions/acm.usb0" "$board/strings/0x409" "$board"
  udevadm settle
}

start_modem_manager() {
  mkdir -p /run/dbus
  [[ -e /run/dbus/pid ]] || dbus-daemon --system --fork || return 1
  ModemManager --debug --log-file="$dir/modem-manager.log" >/dev/null 2>&1 &
  mm_pid=$!
  # Up once it has its name on the bus; asked without starting it by D-Bus activation.
  wait_for 30 modem_manager_on_bus
}

modem_manager_on_bus() {
  dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.ModemManager1 2>/dev/null |
    grep -q 'boolean true'
}

stop_modem_manager() {
  [[ -n $mm_pid ]] || return 0
  kill -TERM "$mm_pid" 2>/dev/null
  wait "$mm_pid" 2>/dev/null
  mm_pid=""
}

# The installed program as USER under a private Xvfb, driven by drive_window.tcl.
run_window() {  # USER ACTION...
  local user=$1
  shift
  chmod 777 "$dir"
  timeout -k 5 400 runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="/home/$user" \
    USER="$user" LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    taskset -c "$shared_cpu" wish8.6 "$work/drive_window.tcl" "$dir/window.txt" "$@" >"$dir/driver.log" 2>&1
}

# A value the window driver noted.
seen() { awk -v key="$1" '$1 == key { sub(/^[^ ]* /, ""); print; exit }' "$dir/window.txt"; }

check() {  # WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what" >>"$dir/checks"
  else
    echo "FAILED: $what" >>"$dir/checks"
  fi
}

is() { [[ $1 == "$2" ]]; }
contains() { [[ $1 == *"$2"* ]]; }
less_than() { (($1 < $2)); }
empty_file() { [[ ! -s $1 ]]; }
in_log() { grep -qF -- "$1" "$dir/window-log.txt"; }
not() { ! "$@"; }

flash_holds_firmware() {
  cmp -s -n "$(stat -c %s "$firmware")" "$firmware" "$dir/flash.bin" -i 0:8192
}

# The device nodes that udev saw added, in order.
added_ports() { awk '$3 == "add" { n = split($4, p, "/"); print p[n] }' "$dir/udev.log"; }

# Back as the application after bossac's reset: connected and configured again after RESET.
back_as_application() {
  wait_for 30 bash -c "sed -n '/^RESET/,\$p' '$dir/watch.log' | grep -q '^CONFIGURED'" &&
    wait_for 30 present "$watch_link"
}

# --- the scenarios -----------------------------------------------------------------------------

# A whole update; the loader's name is the kernel's choice, or another one while something holds
# the watch's port open over its reset.
update_with_loader_name() {  # same|new
  start_udev_log
  if [[ $1 == same ]]; then start_watch; else start_watch --hold-app-port; fi
  wait_for_port "$watch_link" || return 1
  local port
  port=$(readlink -f "$watch_link")
  run_window watcher press
  check "success box" is "$(seen box1.title)" Erfolg
  check "back as the application" back_as_application
  stop_watch
  check "flash holds the firmware from 0x2000" flash_holds_firmware
  local loader
  loader=$(added_ports | sed -n 2p)
  echo "ports added: $(added_ports | paste -sd' ')" >>"$dir/notes"
  if [[ $1 == same ]]; then
    check "the loader came under the watch's own name" is "$loader" "${port##*/}"
  else
    check "the loader came under a new name" not is "$loader" "${port##*/}"
  fi
  check "the log names the port libserialport listed" in_log "$port"
  check "the log names the loader's port" in_log "/dev/$loader"
  echo "press to success: $(seen box1.ms) ms" >>"$dir/notes"
}

# The update as it mostly goes: the kernel gives the loader the watch's own name again.
scenario_update() { update_with_loader_name same; }
scenario_new-name() { update_with_loader_name new; }

scenario_in-loader() {
  start_watch --start-in-loader
  wait_for_port "$loader_link" || return 1
  run_window watcher press
  check "success box" is "$(seen box1.title)" Erfolg
  check "the log says the watch was in its loader" in_log "bereits im Update-Modus"
  check "no touch" not watch_said '^TOUCH'
  check "back as the application" back_as_application
  stop_watch
  check "flash holds the firmware from 0x2000" flash_holds_firmware
}

# Two boards that could be the watch: the first press ends in the box that names both ports.
check_box_names_both() {  # OTHER_PORT WATCH_LINK
  check "error box" is "$(seen box1.title)" Fehler
  check "the box names the other board's port" contains "$(seen box1.text)" "$1"
  check "the box names the watch's port" contains "$(seen box1.text)" "$(readlink -f "$2")"
}

# The watch waits in its loader, and another board is in its own.
scenario_second-loader() {
  start_board "Feather M0 (BOSSA)" 0x239a 0x000b || return 1
  start_watch --start-in-loader
  wait_for_port "$loader_link" || return 1
  local other
  other=$(board_port)
  run_window watcher press
  check_box_names_both "$other" "$loader_link"
  check "the watch's loader heard nothing" not watch_said '^HEARD'
  stop_watch
  stop_board
  check "the other board heard nothing" empty_file "$dir/board-heard.bin"
}

# Another board that describes itself with the watch's words, listed before the watch.
scenario_second-watch() {
  start_board "Arduino Zero" 0x2341 0x804d || return 1
  start_watch
  wait_for_port "$watch_link" || return 1
  local other
  other=$(board_port)
  run_window watcher press
  check_box_names_both "$other" "$watch_link"
  check "the watch got no reset signal" not watch_said '^LINE-CODING 1200'
  check "nothing flashed on the watch" not watch_said '^ERASE'
  stop_watch
  stop_board
  check "the other board heard nothing" empty_file "$dir/board-heard.bin"
}

# The cable pulled mid-write; plugged in again, the next press flashes the watch.
# The loader under a new name, so that this one stands apart from the same-name case.
scenario_unplug() {
  start_watch --hold-app-port --leave-after-writes 10 --away-ms 3000
  wait_for_port "$watch_link" || return 1
  (
    wait_for 120 watch_said '^UNPLUGGED' && millis >"$dir/unplugged-at" &&
      wait_for 60 bash -c "sed -n '/^UNPLUGGED/,\$p' '$dir/watch.log' | grep -q '^CONFIGURED'" &&
      wait_for 30 present "$watch_link" && udevadm settle && touch "$dir/back"
  ) &
  local waiter=$!
  run_window watcher press wait-file "$dir/back" press
  kill "$waiter" 2>/dev/null
  wait "$waiter"
  check "error box at the first press" is "$(seen box1.title)" Fehler
  local unplugged
  unplugged=$(cat "$dir/unplugged-at" 2>/dev/null || echo 0)
  echo "unplugged to box: $(($(seen box1.at) - unplugged)) ms; box: $(seen box1.text)" >>"$dir/notes"
  # The tool does not notice the port gone; the silence limit (30 s) ends it, and the box follows.
  check "the box within the silence limit" less_than "$(($(seen box1.at) - unplugged))" 40000
  check "no flash tool left" is "$(seen box1.tools)" 0
  check "success box at the second press" is "$(seen box2.title)" Erfolg
  check "back as the application" back_as_application
  stop_watch
  check "flash holds the firmware from 0x2000" flash_holds_firmware
}

# The loader under a new name, as in the unplug scenario: this one is about ModemManager alone.
modem_manager_update() {
  start_modem_manager || return 1
  start_watch --hold-app-port
  wait_for_port "$watch_link" || return 1
  # ModemManager probes a new port within seconds of its coming; give it the time a user would.
  sleep 3
  run_window watcher press
  back_as_application
  # And the time to probe the application's port once more.
  sleep 3
  stop_watch
  stop_modem_manager
  grep '^HEARD' "$dir/watch.log" >>"$dir/notes"
  grep -iE 'ttyACM' "$dir/modem-manager.log" >"$dir/modem-manager-ports.log"
  return 0
}

# With the package's rule ModemManager leaves both ports alone: its log says the device is
# blocklisted, and the device hears nothing but bossac's SAM-BA.
scenario_modem-manager() {
  modem_manager_update || return 1
  check "success box" is "$(seen box1.title)" Erfolg
  check "flash holds the firmware from 0x2000" flash_holds_firmware
  check "the application's port heard nothing" not watch_said '^HEARD APP'
  check "the loader heard SAM-BA first" watch_said '^HEARD LOADER N#'
  check "ModemManager skipped the ports as blocklisted" \
    grep -q 'port filtered: device is blocklisted' "$dir/modem-manager-ports.log"
  check "ModemManager probed no port" not grep -qiE 'probing|--> ' "$dir/modem-manager-ports.log"
}

# Without the package's rule: what ModemManager does, measured, not judged.
# Debian's ModemManager (strict filter) skips a board with a single CDC-ACM port anyway, after
# its wait of about 1.5 s: "port filtered: forbidden" in its log.
scenario_modem-manager-without-rule() {
  ln -s /dev/null "/etc/udev/rules.d/${rule##*/}"
  udevadm control --reload
  modem_manager_update
  local status=$?
  rm -f "/etc/udev/rules.d/${rule##*/}"
  udevadm control --reload
  ((status == 0)) || return 1
  echo "box: $(seen box1.title): $(seen box1.text)" >>"$dir/notes"
  grep -E 'port filtered|probing|--> |<-- ' "$dir/modem-manager-ports.log" | head -n 20 |
    sed 's/^/modem-manager: /' >>"$dir/notes"
  echo "measured" >>"$dir/checks"
}

# A user neither in dialout nor at a seat.
scenario_no-access() {
  start_watch
  wait_for_port "$watch_link" || return 1
  local port
  port=$(readlink -f "$watch_link")
  run_window outsider press
  check "error box" is "$(seen box1.title)" Fehler
  check "the permission hint" contains "$(seen box1.text)" "Keine Berechtigung für $port"
  check "the port was never opened" not watch_said '^LINES 0x0003'
  check "nothing flashed" not watch_said '^ERASE'
  stop_watch
}

run_scenario() {
  local name=$1
  dir=$results/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  : >"$dir/checks"
  local started
  started=$(millis)
  if ! "scenario_$name"; then
    echo "FAILED: the scenario could not be set up" >>"$dir/checks"
  fi
  stop_watch
  stop_board
  stop_modem_manager
  [[ -n $monitor_pid ]] && kill "$monitor_pid" 2>/dev/null && wait "$monitor_pid" 2>/dev/null
  monitor_pid=""
  [[ -s $dir/checks ]] || echo "FAILED: no checks ran" >>"$dir/checks"
  local verdict=PASS
  grep -q '^FAILED' "$dir/checks" && verdict=FAIL
  echo "$verdict $(($(millis) - started))" >"$dir/verdict"
  say "$verdict $name ($(($(millis) - started)) ms)"
  sed 's/^/usb-test:   /' "$dir/checks" "$dir"/notes 2>/dev/null
}

setup_system || { say "FAIL setup"; exit 1; }
scenarios=("$@")
((${#scenarios[@]} > 0)) || scenarios=("${all[@]}")
for name in "${scenarios[@]}"; do
  if [[ " ${all[*]} " != *" $name "* ]]; then
    say "FAIL $name (no such scenario)"
    continue
  fi
  run_scenario "$name"
done

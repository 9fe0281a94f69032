#!/usr/bin/env bash
# The Windows program under Wine, as a user starts it: from a folder whose name has spaces and
# an umlaut, with its step pictures beside it, from another working directory, no Tcl installed,
# and foreign Tcl files where Tcl would look for them on disk, on a 1366x768 screen. It must print
# both extraction lines with the payloads' sizes, map its window with its title, 800 wide and as
# tall as the screen leaves room for, and never read a foreign file. With SIGN_CERT, the program
# and the bossac.exe it extracts must carry valid signatures by that certificate.
#
#   wine_start_test.sh EXE FIRMWARE BOSSAC WORK [SIGN_CERT]
set -euo pipefail
exe=$1 firmware=$2 bossac=$3 work=$4 sign_cert=${5:-}
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session 1366x768x24  # a laptop's screen, lower than the window

folder="$work/Jürgens Programme/zarnu Updater"
mkdir -p "$folder" "$work/elsewhere"
cp "$exe" "$folder/zarnu-updater.exe"
cp "$(dirname "$exe")"/[1-4].png "$folder/"  # the step pictures, for the screenshot
# Where a Tcl without its library would search (beside and above the program, the variables).
foreign='puts FOREIGN-TCL-FILE; exit 3'
for dir in "$folder/lib/tcl8.6" "$work/Jürgens Programme/lib/tcl8.6" "$work/foreign/tcl8.6"; do
  mkdir -p "$dir"
  echo "$foreign" >"$dir/init.tcl"
done
for dir in "$folder/lib/tk8.6" "$work/Jürgens Programme/lib/tk8.6" "$work/foreign/tk8.6"; do
  mkdir -p "$dir"
  echo "$foreign" >"$dir/tk.tcl"
done
for dir in "$work/Jürgens Programme/lib/tcl8/8.5" "$work/foreign/tm"; do
  mkdir -p "$dir"
  echo "$foreign" >"$dir/msgcat-9.9.tm"
done

# A valid Authenticode signature of FILE by the self-signed CERT.
verify_signature() {  # FILE CERT
  osslsigncode verify -CAfile "$2" -in "$1" >"$work/verify.txt" 2>&1 ||
    fail "the signature of $1 does not verify: $(cat "$work/verify.txt")"
}

title="Softwareupdate für zarnu DED-Evuri QV7"
(cd "$work/elsewhere" &&
  TCL_LIBRARY='Z:'"$work/foreign/tcl8.6" TK_LIBRARY='Z:'"$work/foreign/tk8.6" \
    TCL8_5_TM_PATH='Z:'"$work/foreign/tm" TCLLIBPATH='Z:'"$work/foreign" \
    wine "$folder/zarnu-updater.exe" </dev/null >"$work/out.txt" 2>&1) &
window=$(wait_for_window "$title" 90) || {
  cat "$work/out.txt" >&2
  fail "no window titled \"$title\""
}
sed -i "s/\r$//" "$work/out.txt"  # the program writes Windows line ends
if [[ -n "$sign_cert" ]]; then
  verify_signature "$exe" "$sign_cert"
  extracted=$(find "$WINEPREFIX/drive_c" -name bossac.exe -newer "$work/display" | head -n1)
  [[ -n "$extracted" ]] || fail "no bossac.exe extracted under $WINEPREFIX/drive_c"
  verify_signature "$extracted" "$sign_cert"
  cmp -s "$extracted" "$bossac" || fail "the extracted $extracted is not $bossac"
  echo "signatures: the program's and the extracted $(basename "$extracted")'s verified"
fi
sleep 1  # let Tk draw the window's content
import -window root "$work/screenshot.png"
echo "screenshot: $work/screenshot.png"

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ {print $4}')
height=${size#*x}
# Lower than 850, all of it on the screen, and only the frame Wine allows for left over.
((top >= 0 && top + height <= 768 && height >= 700)) ||
  fail "window $size at y $top does not fit the 1366x768 screen"
[[ "${size%x*}" == 800 ]] || fail "window is $size, not 800 wide"
grep -qx "Firmware extrahiert: $(stat -c %s "$firmware") Bytes" "$work/out.txt" ||
  fail "no firmware line with $(stat -c %s "$firmware") bytes: $(cat "$work/out.txt")"
grep -qx "Bossac extrahiert: $(stat -c %s "$bossac") Bytes" "$work/out.txt" ||
  fail "no bossac line with $(stat -c %s "$bossac") bytes: $(cat "$work/out.txt")"
! grep -q FOREIGN "$work/out.txt" || fail "a foreign Tcl file was read"
echo "PASS: window $size at y $top titled \"$title\"; $(tr '\n' ';' <"$work/out.txt")"

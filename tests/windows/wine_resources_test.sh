#!/usr/bin/env bash
# What Windows shows of the program before it runs: the version resource, read back under Wine
# as Explorer's Properties read it (GetFileVersionInfoW / VerQueryValueW), also of a program
# whose firmware label tries to break out of its string; and the .exe's icon, which must be the
# program's own .ico, not Tk's feather.
#
# Last, a screenshot of the program at its start in a virtual desktop, where the title bar shows
# the window's icon.
#
#   wine_resources_test.sh EXE VERSION_PROBE HOSTILE_LABEL_EXE ICO WORK
set -euo pipefail
exe=$(realpath "$1") probe=$2 hostile=$3 ico=$4 work=$5
source "$(dirname "$0")/wine_session.sh"
program_pid=""
cleanup() {
  stop_process "$program_pid"
  stop_session
}
trap cleanup EXIT

start_session

# Fields of FILE's version resource, one "Field=value" a line.
version_fields() {  # FILE OUT
  timeout 120 wine "$probe" "Z:$1" </dev/null 2>&1 | sed 's/\r$//' >"$2" ||
    fail "the probe cannot read $1: $(cat "$2")"
}

version_fields "$exe" "$work/program.txt"
cat >"$work/expected.txt" <<FIELDS
Fixed=1.0.0.0
Translation=040704B0
CompanyName=zarnu
ProductName=zarnu DED-Evuri QV7 Firmware-Update
FileDescription=zarnu DED-Evuri QV7 Firmware-Update
FileVersion=1.0.0
ProductVersion=1.0.0
Comments=Firmware: KV526
InternalName=zarnu-updater
OriginalFilename=zarnu-updater.exe
FIELDS
# The year is the source's (SOURCE_DATE_EPOCH or the commit's date).
grep -v '^LegalCopyright=' "$work/program.txt" | diff -u "$work/expected.txt" - >&2 ||
  fail "the version resource differs"
grep -qE '^LegalCopyright=© [0-9]{4} zarnu$' "$work/program.txt" || fail "no copyright line"

version_fields "$hostile" "$work/hostile.txt"
expected='Comments=Firmware: K"V\5 ü;🔧" END BEGIN @VERSION_TEXT@ \'
grep -qxF "$expected" "$work/hostile.txt" ||
  fail "the hostile label did not arrive as it was: $(cat "$work/hostile.txt")"
[[ $(wc -l <"$work/hostile.txt") == 11 ]] || fail "other fields: $(cat "$work/hostile.txt")"

# Explorer and the taskbar take the first icon group of the .exe: it must be the only one, and its
# pictures those of the program's .ico (wrestool rebuilds an .ico with other offsets).
wrestool --list --type=14 "$exe" >"$work/icon-groups.txt"
[[ $(wc -l <"$work/icon-groups.txt") == 1 ]] ||
  fail "not one icon group but: $(cat "$work/icon-groups.txt")"
pictures_of() {  # ICO DIR
  mkdir -p "$2"
  cp "$1" "$2/icon.ico"
  icotool --extract --output="$2" "$2/icon.ico"
  rm "$2/icon.ico"
}
wrestool --extract --type=14 "$exe" >"$work/exe-icon.ico"
pictures_of "$work/exe-icon.ico" "$work/exe-icon"
pictures_of "$ico" "$work/program-icon"
diff -r "$work/exe-icon" "$work/program-icon" >&2 || fail "the .exe's icon is not the program's own"
sizes=$(cd "$work/exe-icon" && ls | sed -E 's/^icon_[0-9]+_([0-9]+)x.*/\1/' | sort -n | xargs)
[[ "$sizes" == "16 24 32 48 64 256" ]] || fail "the icon's sizes are $sizes"
echo "PASS: the version resource, and the program's own icon at $sizes pixels"

use_virtual_desktop 1024x960
(cd "$work" && timeout 120 wine "$exe" </dev/null >"$work/out.txt" 2>&1) &
program_pid=$!
screenshot_after_line "$work/out.txt" '^Bossac extrahiert' 90 "$work/screenshot.png" &&
  echo "screenshot: $work/screenshot.png"

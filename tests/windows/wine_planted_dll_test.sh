#!/usr/bin/env bash
# DLLs planted where a user's downloads lie: one under the name of each DLL the program imports or
# loads late (NETAPI32, USERENV), beside the program, and one for each DLL of the bossac.exe it
# extracts, beside that. The program starts, the extracted bossac.exe looks for ports, and no
# planted DLL is loaded (each would leave a marker file).
#
#   wine_planted_dll_test.sh EXE PLANTED_DLL WORK
set -euo pipefail
exe=$1 planted=$2 work=$3
source "$(dirname "$0")/wine_session.sh"
trap stop_session EXIT

start_session

imports() {  # PE file -> the DLLs it imports, one a line
  x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ {print $3}'
}
plant_beside() {  # PROGRAM
  local name
  for name in $(imports "$1") USERENV.dll NETAPI32.dll; do
    cp "$planted" "$(dirname "$1")/$name"
  done
}

folder="$work/Downloads"
mkdir -p "$folder"
cp "$exe" "$folder/zarnu-updater.exe"
plant_beside "$folder/zarnu-updater.exe"

title="Softwareupdate für zarnu DED-Evuri QV7"
(cd "$folder" && wine "$folder/zarnu-updater.exe" </dev/null >"$work/out.txt" 2>&1) &
wait_for_window "$title" 90 >/dev/null || {
  cat "$work/out.txt" >&2
  fail "no window titled \"$title\""
}
bossac=$(find "$WINEPREFIX/drive_c/users" -path '*/Temp/zarnu-updater/bossac.exe' | head -n1)
[[ -n "$bossac" ]] || fail "no extracted bossac.exe"
plant_beside "$bossac"
(cd "$(dirname "$bossac")" && timeout 60 wine "$bossac" -i -d </dev/null >"$work/bossac.txt" 2>&1) ||
  true  # without a watch it finds no port

loaded=$(find "$folder" "$(dirname "$bossac")" -name '*.loaded' -printf '%f ')
[[ -z "$loaded" ]] || fail "planted DLLs were loaded: $loaded"
echo "PASS: $(ls "$folder" | grep -c '\.dll$') DLLs beside the program and" \
  "$(ls "$(dirname "$bossac")" | grep -c '\.dll$') beside bossac.exe, none loaded"

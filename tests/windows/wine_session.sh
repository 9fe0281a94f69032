# Sourced by the tests under Wine: a private Xvfb display and a Wine prefix of the test's own, with
# Wine quiet and never reading stdin. Needs $work (the test's own directory).

export WINEDEBUG=-all
xvfb_pid=""

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/waits.sh"

start_display() {  # [SCREEN], e.g. 1366x768x24
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  wait_for_line "$work/display" '^[0-9]+$' 20 || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
}

# Wine's first start in a prefix sets it up; bounded, so that a hang fails the test.
start_wine() {
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot -i </dev/null >"$work/wineboot.log" 2>&1 || fail "wineboot failed"
  keep_user_folders_in_prefix
}

# Wine links the user's Desktop, Documents, Downloads (and the like) to the Linux home directory:
# a test that saves "to the desktop" would write into $HOME. Plain directories of the prefix.
keep_user_folders_in_prefix() {
  local profile folder
  for profile in "$WINEPREFIX"/drive_c/users/*/; do
    for folder in "$profile"*; do
      [[ -L "$folder" ]] || continue
      rm "$folder"
      mkdir "$folder"
    done
  done
  folder=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l | head -n1)
  [[ -z "$folder" ]] || fail "$folder still leads out of the Wine prefix"
  for folder in Desktop Documents Downloads; do
    [[ -d "$WINEPREFIX/drive_c/users/$(id -un)/$folder" ]] ||
      fail "no folder $folder in the Wine prefix"
  done
}

# Every Wine window from here on inside one virtual desktop of SIZE (as Windows would frame them:
# title bars with their icons), for the screenshots.
use_virtual_desktop() {  # SIZE
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1 &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$1" /f \
      </dev/null >/dev/null 2>&1 || fail "cannot set up the virtual desktop"
  # The desktop Wine already made stays until Wine ends.
  wineserver -k
  wineserver -w
}

# A screenshot of the display once LOG has a line matching PATTERN (the virtual desktop shows
# no X windows to wait for).
screenshot_after_line() {  # LOG PATTERN SECONDS FILE
  wait_for_line "$1" "$2" "$3" || return 1
  sleep 1  # let the window draw
  import -window root "$4"
}

# Ends a background process of the test, if it still runs.
stop_process() {  # PID or ""
  [[ -z "$1" ]] && return
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# A fresh $work with the Wine prefix in it, the display, and Wine set up.
start_session() {  # [SCREEN]
  rm -rf "$work"
  mkdir -p "$work"
  export WINEPREFIX=$work/wine
  start_display "$@"
  start_wine
}

stop_session() {
  wineserver -k 2>/dev/null || true
  stop_process "$xvfb_pid"
  xvfb_pid=""
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The id of the top-level window whose title is TITLE, waiting at most SECONDS for it.
wait_for_window() {  # TITLE SECONDS
  local deadline=$((SECONDS + $2)) id
  while ((SECONDS < deadline)); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1; exit}')
    [[ -n "$id" ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && echo "$id" && return
    sleep 0.2
  done
  return 1
}

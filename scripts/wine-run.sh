#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in a Wine prefix of the build's own
# (WINE_PREFIX_DIR, made on first use) and without Wine's debug chatter. Used as CMake's
# emulator, so ctest may start many at once: the first one sets the prefix up under a lock.
set -euo pipefail
: "${WINE_PREFIX_DIR:?}"
export WINEPREFIX="$WINE_PREFIX_DIR" WINEDEBUG=-all
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    [[ -f "$WINEPREFIX/system.reg" ]] || { wineboot -i && wineserver -w; } >/dev/null 2>&1
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"

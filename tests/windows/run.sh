#!/usr/bin/env bash
# The tests of the Windows programs under Wine, one after the other (they share no state: each
# has its own Wine prefix and display).
#
#   tests/windows/run.sh WINDOWS_BUILD LINUX_BUILD [SIGN_CERT]
#
# With SIGN_CERT (a signed build), the start test checks the signatures against it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$(cd "$1" && pwd) linux=$(cd "$2" && pwd) sign_cert=${3:-}
bash "$here/wine_start_test.sh" "$windows/zarnu-updater.exe" "$linux/sample-firmware.bin" \
  "$windows/carried/bossac.exe" "$windows/wine-tests/start" "$sign_cert"
bash "$here/wine_resources_test.sh" "$windows/zarnu-updater.exe" \
  "$windows/tests/windows/version_probe.exe" "$windows/tests/windows/hostile_label_program.exe" \
  "$windows/icon/zarnu-updater.ico" "$windows/wine-tests/resources"
bash "$here/wine_pictograph_test.sh" "$windows/tests/windows/pictograph_widths.exe" \
  "$windows/wine-tests/pictographs"
bash "$here/wine_window_test.sh" "$windows/tests/windows/window_checks.exe" "$windows" \
  "$windows/wine-tests/window"
bash "$here/wine_update_test.sh" "$windows/zarnu-updater-demo.exe" "$linux/watch-sim" \
  "$linux/sample-firmware.bin" "$windows/wine-tests/update"
bash "$here/wine_update_test.sh" "$windows/zarnu-updater-demo.exe" "$linux/watch-sim" \
  "$linux/sample-firmware.bin" "$windows/wine-tests/close-during-flash" \
  "$linux/tests/e2e/close_window"
bash "$here/wine_planted_dll_test.sh" "$windows/zarnu-updater.exe" \
  "$windows/tests/platform/windows/dll-search/planted.dll" "$windows/wine-tests/planted-dlls"
bash "$here/wine_start_failure_test.sh" "$windows/zarnu-updater.exe" \
  "$windows/wine-tests/start-failure"
bash "$here/wine_log_menu_test.sh" "$windows/tests/windows/log_menu_checks.exe" \
  "$windows/wine-tests/log-menu"

#!/usr/bin/env bash
# Installs the built package with dpkg, starts the installed program under Xvfb from its installed
# path and checks that it finds its step pictures there. The package is removed again unless it
# was installed before. Needs root or sudo.
# Usage: check_installed_package.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=$1

packages=("$build_dir"/zarnu-updater_*.deb)
if [[ ${#packages[@]} -ne 1 || ! -f ${packages[0]} ]]; then
  echo "check_installed_package: expected one zarnu-updater_*.deb in $build_dir" >&2
  exit 1
fi

source "$here/../scripts/as_root.sh"
need_root check_installed_package "for dpkg -i"

work=$(mktemp -d)
status=$(dpkg-query -W -f='${Status}' zarnu-updater 2>/dev/null || true)
cleanup() {
  if [[ "$status" != "install ok installed" ]]; then
    as_root dpkg --purge zarnu-updater >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

as_root dpkg -i "${packages[0]}"
for file in /usr/bin/zarnu-updater /usr/lib/zarnu-updater/{1,2,3,4}.png \
  /usr/share/applications/zarnu-updater.desktop \
  /usr/share/icons/hicolor/128x128/apps/zarnu-updater.png \
  /usr/lib/udev/rules.d/70-zarnu-updater.rules; do
  [[ -e $file ]] || { echo "check_installed_package: $file not installed" >&2; exit 1; }
done

# The program writes its payloads into the temp directory: a private one here.
shot=$build_dir/installed-program.png
TMPDIR=$work xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
  /usr/bin/zarnu-updater > "$1/program.log" 2>&1 &
  program=$!
  wish8.6 "$2" "$3" || { kill "$program"; wait "$program"; cat "$1/program.log"; exit 1; }
  wait "$program" || { echo "installed program ended with status $?" >&2; exit 1; }
' check "$work" "$here/installed_window_check.tcl" "$shot"

#!/usr/bin/env bash
# Builds the release's .exe and .deb a second time, each in a fresh directory elsewhere, and
# compares them with those in DIST byte for byte: the same source gives the same bytes, whatever
# the directory or the time of the build.
#
#   scripts/check_reproducible.sh DIST REBUILD_DIR HOST_BUILD TOOLCHAIN_PREFIX [CMAKE_OPTION...]
#
# The options are those of the release build (FIRMWARE_BIN, FIRMWARE_NAME, SIGN_...).
set -euo pipefail
dist=$1 rebuild=$2 host=$3 prefix=$4
shift 4
jobs=${JOBS:-4}
cd "$(dirname "$0")/.."
deb=$(cd "$dist" && ls zarnu-updater_*.deb)
[[ -f "$dist/zarnu-updater.exe" && -n "$deb" ]] || {
  echo "check_reproducible: no release in $dist (make release first)" >&2
  exit 2
}

rm -rf "$rebuild"
mkdir -p "$rebuild"
cmake -S . -B "$rebuild/linux" -G Ninja --no-warn-unused-cli -DBUILD_TESTING=OFF "$@" \
  >"$rebuild/linux.log"
cmake --build "$rebuild/linux" -j "$jobs" --target package >>"$rebuild/linux.log"
cmake -S . -B "$rebuild/windows" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DWINDOWS_TOOLCHAIN_PREFIX="$prefix" -DHOST_BUILD_DIR="$host" -DBUILD_TESTING=OFF "$@" \
  >"$rebuild/windows.log"
cmake --build "$rebuild/windows" -j "$jobs" --target zarnu-updater >>"$rebuild/windows.log"

status=0
for pair in "zarnu-updater.exe:$rebuild/windows/zarnu-updater.exe" "$deb:$rebuild/linux/$deb"; do
  if cmp "$dist/${pair%%:*}" "${pair#*:}"; then
    echo "same bytes: ${pair%%:*}"
  else
    status=1
  fi
done
# Nothing of the building machine's directories inside the programs.
dpkg-deb -x "$dist/$deb" "$rebuild/deb-contents"
for file in "$dist/zarnu-updater.exe" "$rebuild/windows/zarnu-updater.exe" \
  "$rebuild/deb-contents/usr/lib/zarnu-updater/zarnu-updater"; do
  if strings -a "$file" | grep -F -e "$PWD" -e "$host" -e "$prefix" -e "$HOME/"; then
    echo "a path of this machine in $file" >&2
    status=1
  fi
done
exit $status

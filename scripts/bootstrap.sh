#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need; skips what is present.
# Works as root and, for other users, through sudo. Packages given as arguments are added.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ make
  tcl8.6-dev tk8.6-dev tk8.6 libx11-dev libserialport-dev libpixman-1-dev libpng-dev zlib1g-dev
  libstb-dev
  libgtest-dev libxxhash-dev
  bossa-cli
  dpkg-dev file desktop-file-utils
  xvfb xauth x11-utils x11-xserver-utils imagemagick fonts-symbola fonts-dejavu-core openbox
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
source "$(dirname "$0")/as_root.sh"
need_root bootstrap "to install ${missing[*]}"
as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${missing[@]}" </dev/null

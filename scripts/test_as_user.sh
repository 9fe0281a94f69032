#!/usr/bin/env bash
# The suite once more as an ordinary user: root may open any file and libX11 treats root
# differently, so some tests skip as root and others never meet a user's rights. Run as root, it
# creates the system user TEST_USER when missing, copies the working tree into its home, builds
# it there as that user and runs CTest as that user under a private Xvfb, with a fresh HOME and
# TMPDIR and no XDG_RUNTIME_DIR. The build stays in the user's home, so a later run is quicker.
# Usage: [JOBS=N] [TEST_USER=name] test_as_user.sh [ctest arguments...]
set -euo pipefail

source_dir=$(realpath "$(dirname "$0")/..")
user=${TEST_USER:-zarnu-test}
jobs=${JOBS:-$(nproc)}

if [[ $(id -u) -ne 0 ]]; then
  echo "test_as_user: needs root to become the user $user; as $(id -un), make test is this run" >&2
  exit 1
fi

if ! id "$user" >/dev/null 2>&1; then
  useradd --system --create-home --home-dir "/home/$user" --shell /usr/sbin/nologin "$user"
fi
group=$(id -gn "$user")
home=$(getent passwd "$user" | cut -d: -f6)
install -d -o "$user" -g "$group" -m 700 "$home"

# Everything the run starts comes from here: nothing of root's environment but the locale.
as_user() {
  setpriv --reuid="$user" --regid="$group" --init-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin USER="$user" LOGNAME="$user" \
    HOME="$home/run/home" TMPDIR="$home/run/tmp" LANG="${LANG:-C.UTF-8}" \
    ${LC_ALL:+LC_ALL="$LC_ALL"} ${CI:+CI="$CI"} "$@"
}

# The tree without root's build directories; tar keeps the times, so ninja rebuilds only changes.
cd "$home"
as_user rm -rf "$home/source" "$home/run"
as_user mkdir -p "$home/source" "$home/build" "$home/run/home" "$home/run/tmp"
chmod 700 "$home/run/tmp"
tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
  as_user tar -C "$home/source" -xf -

as_user cmake -S "$home/source" -B "$home/build" -G Ninja
as_user cmake --build "$home/build" -j "$jobs"
cd "$home/build"
as_user xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$jobs" "$@"

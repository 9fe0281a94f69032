#!/usr/bin/env bash
# Builds what the Windows program needs from Debian's packages and source packages: static Tcl and
# Tk 8.6, static pixman, bossac.exe and GoogleTest, all for x86_64-w64-mingw32, into one prefix.
#
#   scripts/windows-toolchain.sh [DIR]
#
# DIR (default $WINDOWS_TOOLCHAIN, else ~/.cache/zarnu-updater/windows-toolchain) holds the
# downloads, the builds and the prefix DIR/prefix. Steps already done are skipped, so a rerun
# takes seconds; runs in several work trees at once take turns.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-${WINDOWS_TOOLCHAIN:-${XDG_CACHE_HOME:-$HOME/.cache}/zarnu-updater/windows-toolchain}}
host=x86_64-w64-mingw32
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
cc=$host-gcc-posix
cxx=$host-g++-posix

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
prefix=$dir/prefix
downloads=$dir/downloads
src=$dir/src
stamps=$dir/stamps
mkdir -p "$prefix" "$downloads" "$src" "$stamps"
exec 9>"$dir/.lock"
flock 9

source "$root/scripts/as_root.sh"

# deb-src entries for the archives the machine already uses, in a file of our own.
add_source_entries() {
  apt-cache showsrc tcl8.6 >/dev/null 2>&1 && return
  local deb822=/etc/apt/sources.list.d/zarnu-deb-src.sources
  local oneline=/etc/apt/sources.list.d/zarnu-deb-src.list
  local entries
  entries=$(find /etc/apt/sources.list.d -name '*.sources' ! -name zarnu-deb-src.sources \
    -exec cat {} + 2>/dev/null | awk -f "$root/scripts/deb822-to-deb-src.awk")
  [[ -n "$entries" ]] && printf '%s\n' "$entries" | as_root tee "$deb822" >/dev/null
  if [[ -f /etc/apt/sources.list ]]; then
    entries=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list)
    [[ -n "$entries" ]] && printf '%s\n' "$entries" | as_root tee "$oneline" >/dev/null
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
}

# Runs FUNCTION unless the step NAME was done with the same RECIPE, a text that changes whenever
# the step's build does.
step() {  # NAME RECIPE FUNCTION
  [[ "$(cat "$stamps/$1" 2>/dev/null)" == "$2" ]] && return
  echo "== $1"
  "$3"
  printf '%s\n' "$2" >"$stamps/$1"
}

# The original tarball of a source package (its Debian parts are not needed, and pixman's are
# missing from the archive, which makes apt-get fail as a whole).
fetch_tarball() {  # PACKAGE -> path of the .orig.tar.*
  local package=$1 tarball
  tarball=$(find "$downloads" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n1)
  if [[ -z "$tarball" ]]; then
    (cd "$downloads" && apt-get source --download-only "$package") </dev/null \
      >>"$dir/downloads.log" 2>&1 || true
    tarball=$(find "$downloads" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n1)
  fi
  [[ -n "$tarball" ]] || fail downloads
  echo "$tarball"
}

unpack() {  # PACKAGE -> directory of the unpacked sources
  local package=$1 tarball target
  tarball=$(fetch_tarball "$package")
  target=$src/$package
  rm -rf "$target"
  mkdir -p "$target"
  tar -xf "$tarball" -C "$target" --strip-components=1
  echo "$target"
}

# Tcl keeps its install directories in the library (::tcl::pkgconfig), and so in the program:
# configured for a neutral prefix and staged into the real one, it carries no path of this machine.
build_tcl() {
  local tcl stage=$dir/tcl-stage
  tcl=$(unpack tcl8.6)
  rm -rf "$stage"
  (cd "$tcl/win" &&
    ./configure --host=$host --enable-64bit --disable-shared --prefix=/tcl CC=$cc &&
    make -j"$jobs" && make install INSTALL_ROOT="$stage" &&
    cp -a "$stage/tcl/." "$prefix/") >"$dir/tcl.log" 2>&1 || fail tcl
}

build_tk() {
  local tk
  tk=$(unpack tk8.6)
  # Tk finds no font for characters above U+FFFF on Windows and draws them as boxes.
  patch -s -p1 -d "$tk" <"$root/scripts/patches/tk-win-font-supplementary.patch"
  (cd "$tk/win" &&
    ./configure --host=$host --enable-64bit --disable-shared --prefix="$prefix" CC=$cc \
      --with-tcl="$src/tcl8.6/win" &&
    make -j"$jobs" && make install) >"$dir/tk.log" 2>&1 || fail tk
  # The program's resources take Tk's cursors and icons from tk_base.rc.
  rm -rf "$prefix/share/tk-rc"
  mkdir -p "$prefix/share"
  cp -r "$tk/win/rc" "$prefix/share/tk-rc"
}

build_pixman() {
  local pixman
  pixman=$(unpack pixman)
  (cd "$pixman" &&
    ./configure --host=$host --disable-shared --enable-static --prefix="$prefix" CC=$cc \
      --disable-gtk --disable-libpng --disable-openmp &&
    make -C pixman -j"$jobs" install && make install-pkgconfigDATA) >"$dir/pixman.log" 2>&1 ||
    fail pixman
}

# The command-line program only; its makefile links it static, so it needs nothing beside it.
# Like the updater it loads DLLs only from System32 (win/system_dlls_only.c).
build_bossac() {
  local bossa
  bossa=$(unpack bossa)
  (cd "$bossa" &&
    $cc -O2 -c "$root/win/system_dlls_only.c" -o system_dlls_only.o &&
    make -j"$jobs" OS=MINGW32 EXE=.exe CXX=$cxx VERSION=1.9.1 \
      COMMON_LIBS="$bossa/system_dlls_only.o -lsetupapi" bin/bossac.exe) >"$dir/bossac.log" 2>&1 ||
    fail bossac
  mkdir -p "$prefix/bin"
  # Carried inside the program: without its debugging information it is a quarter of the size.
  $host-strip -o "$prefix/bin/bossac.exe" "$bossa/bin/bossac.exe"
}

build_googletest() {
  rm -rf "$dir/googletest-build"
  (cmake -S /usr/src/googletest -B "$dir/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DWINDOWS_TOOLCHAIN_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON &&
    cmake --build "$dir/googletest-build" -j "$jobs" &&
    cmake --install "$dir/googletest-build") >"$dir/googletest.log" 2>&1 || fail googletest
}

# Header-only libraries of the host that the program also uses on Windows.
install_headers() {
  mkdir -p "$prefix/include"
  mkdir -p "$prefix/include/stb"
  for header in xxhash.h stb/stb_image.h; do
    cmp -s "/usr/include/$header" "$prefix/include/$header" ||
      cp "/usr/include/$header" "$prefix/include/$header"
  done
}

# Tcl's static library carries zlib: its headers let the program use that copy.
install_zlib_headers() {
  cp "$src/tcl8.6/compat/zlib/zlib.h" "$src/tcl8.6/compat/zlib/zconf.h" "$prefix/include/"
}

fail() {
  echo "windows-toolchain: building $1 failed; the end of $dir/$1.log:" >&2
  tail -n 30 "$dir/$1.log" >&2
  exit 1
}

bash "$root/scripts/bootstrap.sh" g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev patch xdotool \
  icoutils osslsigncode openssl
add_source_entries
install_headers
step tcl "tcl 8.6 static 2 neutral prefix" build_tcl
step zlib-headers "zlib of tcl 8.6 1" install_zlib_headers
step tk "tk 8.6 static 2 $(sha256sum <"$root/scripts/patches/tk-win-font-supplementary.patch")" build_tk
step pixman "pixman static 1" build_pixman
step bossac "bossac 1.9.1 static 3 $(sha256sum <"$root/win/system_dlls_only.c")" build_bossac
step googletest "googletest static 1" build_googletest
echo "Windows toolchain ready: $prefix"

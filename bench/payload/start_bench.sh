#!/usr/bin/env bash
# Start-up to the mapped window, all variants interleaved in one run:
#  - a bare wish window of the updater's size (what Tk itself costs),
#  - the updater's window written as a Tcl script for wish (the floor: same widgets, fonts and
#    four step pictures, shrunk by Tk),
#  - the updater with shipped-size payloads and the same pictures, on a first start (no private
#    directory yet) and on a later start (its files and caches there),
# each on all cores and on two (taskset -c 0,1), as the current user and, when that is root, as
# a normal user too (libX11 treats root differently). Run by the CMake target bench_start:
#   start_bench.sh PROBE WISH BARE_TCL SAME_TCL PROGRAM CONVERT WORK [RUNS]
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi

probe=$1 wish=$2 bare_tcl=$3 same_tcl=$4 program=$5 convert=$6 work=$7 runs=${8:-15}
bench_user=zarnu-bench

# The program, the scripts and the pictures where every user of the benchmark may read them;
# pictures of 400 x 400 pixels, photographs in their noise, so a PNG does not deflate to nothing.
place=$work/start
rm -rf "$place"
mkdir -p "$place"
cp "$probe" "$program" "$bare_tcl" "$same_tcl" "$place/"
program=$place/$(basename "$program") probe=$place/$(basename "$probe")
bare_tcl=$place/$(basename "$bare_tcl") same_tcl=$place/$(basename "$same_tcl")
for i in 1 2 3 4; do
  "$convert" -seed "$i" -size 400x400 plasma:fractal -depth 8 "PNG24:$place/$i.png"
done
chmod -R a+rX "$place"

users=("$(id -un)")
if [[ $(id -u) -eq 0 ]]; then
  id "$bench_user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$bench_user"
  users+=("$bench_user")
fi

# Each user gets a home and a temp directory of the benchmark's own, and the display's key.
for user in "${users[@]}"; do
  mkdir -p "$place/$user/home" "$place/$user/tmp"
  cp "${XAUTHORITY:-$HOME/.Xauthority}" "$place/$user/xauthority" 2>/dev/null ||
    : >"$place/$user/xauthority"
  chown -R "$user:" "$place/$user"
  chmod 700 "$place/$user/tmp"
done

# Prints "<seconds> <kB>" of one start of ARGS... as USER on CPUS ("all" or a taskset list).
as_user() {
  local user=$1 cpus=$2
  shift 2
  local pin=()
  [[ $cpus != all ]] && pin=(taskset -c "$cpus")
  local run=(env HOME="$place/$user/home" USER="$user" LOGNAME="$user" TMPDIR="$place/$user/tmp"
    XAUTHORITY="$place/$user/xauthority" "${pin[@]}" "$probe" map "$@")
  if [[ $user == "$(id -un)" ]]; then
    "${run[@]}"
  else
    setpriv --reuid="$user" --regid="$user" --clear-groups "${run[@]}"
  fi
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

variants=(wish script first later)
start() {  # user cpus variant
  local user=$1 cpus=$2
  case $3 in
    wish) as_user "$user" "$cpus" "$wish" "$bare_tcl" ;;
    script) as_user "$user" "$cpus" "$wish" "$same_tcl" "$place" ;;
    first)
      rm -rf "$place/$user/tmp/zarnu-updater-$(id -u "$user")"
      as_user "$user" "$cpus" "$program"
      ;;
    later) as_user "$user" "$cpus" "$program" ;;
  esac
}

configs=()
for user in "${users[@]}"; do
  for cpus in all 0,1; do configs+=("$user $cpus"); done
done

# One unmeasured round to warm the caches, then all interleaved.
for config in "${configs[@]}"; do
  for variant in "${variants[@]}"; do start $config "$variant" >/dev/null; done
done
for ((i = 0; i < runs; ++i)); do
  for config in "${configs[@]}"; do
    for variant in "${variants[@]}"; do
      start $config "$variant" >>"$results/${config/ /_}_$variant"
    done
  done
done

median_ms() {
  cut -d' ' -f1 "$results/$1" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] * 1000 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "Start to mapped window, median of $runs interleaved runs, in ms (ratios: x wish, x script)"
printf '  %-22s %7s %7s   %-22s %-22s\n' "user, cores" wish script "first start" "later start"
for config in "${configs[@]}"; do
  key=${config/ /_}
  w=$(median_ms "${key}_wish") s=$(median_ms "${key}_script")
  f=$(median_ms "${key}_first") l=$(median_ms "${key}_later")
  read -r user cpus <<<"$config"
  printf '  %-22s %7s %7s   %6s x%s x%s   %6s x%s x%s\n' "$user, ${cpus/0,1/2}" "$w" "$s" \
    "$f" "$(ratio "$f" "$w")" "$(ratio "$f" "$s")" "$l" "$(ratio "$l" "$w")" "$(ratio "$l" "$s")"
done
echo "  aims (a normal user): later start at most x1.20 wish and x0.90 script;" \
  "first start at most x1.10 script"

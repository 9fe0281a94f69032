#!/usr/bin/env bash
# What the shipped-size payloads cost, each beside its yardstick in the same run:
#  - the build: encoding and assembling the payload object, against empty payloads;
#  - the start-up: from the start to the mapped window, against a bare Tk window of the same size.
# Run by the CMake target bench_payload:
#   run_bench.sh PROBE ENCODER ASM WORK FIRMWARE BOSSAC APP_EMPTY APP_SHIPPED WISH BARE_TCL [RUNS]
set -euo pipefail

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

probe=$1 encoder=$2 asm=$3 work=$4 firmware=$5 bossac=$6
app_empty=$7 app_shipped=$8 wish=$9 bare_tcl=${10} runs=${11:-15}
build_runs=5

if [[ ! -x "$wish" ]]; then
  echo "bench_payload: wish not found (Debian's tk8.6 provides it)" >&2
  exit 1
fi

# Prints "<seconds> <peak kB>" of one run of a command.
measure() {
  if [[ -x /usr/bin/time ]]; then
    local log start end
    log=$(mktemp)
    start=$(date +%s%N)
    /usr/bin/time -v -o "$log" "$@" >/dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -F': ' '/Maximum resident set size/ { kb = $2 }
      END { printf "%.6f %d\n", ns / 1e9, kb }' "$log"
    rm -f "$log"
  else
    "$probe" run "$@"
  fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Results go to files named after what was measured: one "<seconds> <kB>" line per run.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
record() {
  local name=$1
  shift
  "$@" >>"$results/$name"
}

encode_both() {
  local kind=$1 fw=$2 tool=$3
  local a b
  a=$(measure "$encoder" "$fw" "$work/$kind/firmware.b64")
  b=$(measure "$encoder" "$tool" "$work/$kind/bossac.b64")
  echo "$a $b" | awk '{ printf "%.6f %d\n", $1 + $3, ($2 > $4 ? $2 : $4) }'
}

for ((i = 0; i < build_runs; ++i)); do
  record encode_empty encode_both empty "" ""
  record encode_shipped encode_both shipped "$firmware" "$bossac"
  printf '' >"$work/empty/name.txt"
  printf 'KV526' >"$work/shipped/name.txt"
  for kind in empty shipped; do
    record "assemble_$kind" measure "$asm" -c "$work/$kind/payload_data.S" -o "$work/$kind/payload_data.o"
  done
done

# Start-up: one unmeasured run each to warm the caches, then all interleaved. A later start
# finds the files of the one before; a first start (files removed) writes them.
private_dir="$(dirname "$(mktemp -u)")/zarnu-updater-$(id -u)"
"$probe" map "$wish" "$bare_tcl" >/dev/null
"$probe" map "$app_empty" >/dev/null
"$probe" map "$app_shipped" >/dev/null
for ((i = 0; i < runs; ++i)); do
  record start_bare "$probe" map "$wish" "$bare_tcl"
  record start_empty "$probe" map "$app_empty"
  record start_shipped "$probe" map "$app_shipped"
  rm -f "$private_dir/firmware.bin" "$private_dir/bossac.exe"
  record start_first "$probe" map "$app_shipped"
done

seconds() { cut -d' ' -f1 "$results/$1" | median; }
megabytes() { cut -d' ' -f2 "$results/$1" | median | awk '{ printf "%.1f", $1 / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() {  # label, name, yardstick name
  local s m
  s=$(seconds "$2")
  m=$(megabytes "$2")
  printf '  %-34s %8.4f s %8s MB   x%s time   x%s memory\n' "$1" "$s" "$m" \
    "$(ratio "$s" "$(seconds "$3")")" "$(ratio "$m" "$(megabytes "$3")")"
}

echo
echo "Payload object, median of $build_runs builds (ratios against empty payloads)"
printf '  base64 text: %d + %d characters\n' "$(stat -c %s "$work/shipped/firmware.b64")" \
  "$(stat -c %s "$work/shipped/bossac.b64")"
row "encode, empty payloads" encode_empty encode_empty
row "encode, shipped-size payloads" encode_shipped encode_empty
row "assemble, empty payloads" assemble_empty assemble_empty
row "assemble, shipped-size payloads" assemble_shipped assemble_empty
echo
echo "Start to mapped window, median of $runs runs (ratios against the bare Tk window)"
row "bare Tk window (wish)" start_bare start_bare
row "updater, no payloads" start_empty start_bare
row "updater, shipped-size payloads" start_shipped start_bare
row "  the same, first start" start_first start_bare
printf '  files written by the updater: firmware.bin %s bytes, bossac.exe %s bytes\n' \
  "$(stat -c %s "$private_dir/firmware.bin")" "$(stat -c %s "$private_dir/bossac.exe")"
echo "  aim: shipped-size start-up at most x1.30 of the bare window"

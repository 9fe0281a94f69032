#!/usr/bin/env bash
# What the shipped-size payloads cost the build, beside its yardstick in the same run: encoding
# and assembling the payload object, against empty payloads. (The start-up is bench_start's.)
# Run by the CMake target bench_payload:
#   run_bench.sh PROBE ENCODER ASM WORK FIRMWARE BOSSAC
set -euo pipefail

probe=$1 encoder=$2 asm=$3 work=$4 firmware=$5 bossac=$6
build_runs=5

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

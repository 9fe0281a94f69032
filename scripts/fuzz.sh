#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, starting from its seeds in fuzz/corpus,
# and fails on the first report. What a target finds stays in BUILD_DIR/fuzz-runs/TARGET/.
# Usage: fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail

build_dir=$(realpath "$1")
seconds=$2
source_dir=$(realpath "$(dirname "$0")/..")

status=0
for fuzzer in "$build_dir"/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  work="$build_dir/fuzz-runs/$name"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  # New inputs go to the first directory, so the seeds in the tree stay as they are.
  if "$fuzzer" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/" \
    "$work/corpus" "$source_dir/fuzz/corpus/$name" >"$work/log" 2>&1; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$work/log")"
  else
    echo "$name: FAILED, artifacts in $work"
    tail -n 60 "$work/log"
    status=1
  fi
done
exit "$status"

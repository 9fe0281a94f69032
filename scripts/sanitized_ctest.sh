#!/usr/bin/env bash
# Runs CTest in a sanitizer build and fails on any sanitizer report, also on one from a child
# process whose exit status no test looks at: every report goes to a file of its own.
# Usage: [JOBS=N] sanitized_ctest.sh BUILD_DIR [ctest arguments...]
set -euo pipefail

build_dir=$(realpath "$1")
shift
source_dir=$(realpath "$(dirname "$0")/..")
reports="$build_dir/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"

common="halt_on_error=1:log_path=$reports/report"
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$source_dir/tests/sanitizers/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="$common:print_stacktrace=1"
export TSAN_OPTIONS="$common"

status=0
(cd "$build_dir" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@") || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  for report in "$reports"/report.*; do
    echo "=== $report"
    cat "$report"
  done
  status=1
fi
exit "$status"

#!/usr/bin/env bash
# Runs every test program of a build once, all its tests in one process, under a virtual
# X display: a test that leaves state behind for the next one fails here although each
# passes alone under ctest. Usage: scripts/test-programs.sh [BUILD_DIR] (build first).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
status=0
for program in "$build_dir"/test_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  name="$(basename "$program")"
  log="$build_dir/$name.whole.log"
  if xvfb-run -a -s "-screen 0 1280x1024x24" "$program" >"$log" 2>&1; then
    echo "== $name as one process: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)"
  else
    grep -E '^\[  FAILED  \]|Failure' "$log" | head -n 40 || true
    tail -n 5 "$log"
    echo "== $name as one process FAILED (see $log)"
    status=1
  fi
done
exit $status

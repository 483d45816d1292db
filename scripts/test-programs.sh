#!/usr/bin/env bash
# Runs every test program of a build once, all its tests in one process, each on a display
# of its own and side by side: a test that leaves state behind for the next one fails here
# although each passes alone under ctest. A program that fails is run once more by itself:
# one that then passes goes on the rerun list (KC_RERUN_LIST, with its first failure)
# instead of failing the run. Usage: scripts/test-programs.sh [BUILD_DIR] (build first).
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
list=${KC_RERUN_LIST:-$build_dir/rerun-list.txt}
run_whole() { tests/support/own-display.sh "$1" >"$2" 2>&1; }
failures() {
  grep -E '^\[  FAILED  \]|Failure' "$1" | head -n 40 || true
  tail -n 5 "$1"
}

names=()
pids=()
for program in "$build_dir"/test_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  name="$(basename "$program")"
  run_whole "$program" "$build_dir/$name.whole.log" &
  names+=("$name")
  pids+=("$!")
done
again=()
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build_dir/$name.whole.log"
  if wait "${pids[$i]}"; then
    echo "== $name as one process: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)"
  else
    mv "$log" "$build_dir/$name.whole.first.log"
    again+=("$name")
  fi
done

status=0
for name in "${again[@]}"; do
  log="$build_dir/$name.whole.log"
  first="$build_dir/$name.whole.first.log"
  echo "== $name as one process failed; running it once more by itself"
  if run_whole "$build_dir/$name" "$log"; then
    echo "== $name as one process passed on a second run: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)"
    { echo "-- $name as one process ($build_dir), first failure:"; failures "$first"; echo; } >>"$list"
  else
    failures "$log"
    echo "== $name as one process FAILED twice (see $first and $log)"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Runs every test program of a build once, all its tests in one process, each on a display
# of its own and side by side: a test that leaves state behind for the next one fails here
# although each passes alone under ctest. A program that fails is run once more by itself:
# one that then passes goes on the rerun list (KC_RERUN_LIST, with its first failure)
# instead of failing the run. Usage: scripts/test-programs.sh [BUILD_DIR] (build first).
#
# A program whose tests take minutes in a row (the program runs of test_app) is split into
# parts, each still one process running its share in order, so the stage does not wait on one
# long chain: a test leaving state behind still meets the tests after it in its part.
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
list=${KC_RERUN_LIST:-$build_dir/rerun-list.txt}
parts_of() {
  case "$1" in
    test_app) echo 8 ;;
    *) echo 1 ;;
  esac
}
# run_whole PROGRAM LOG [PART PARTS]
run_whole() {
  if [ "${4:-1}" -gt 1 ]; then
    GTEST_SHARD_INDEX=$3 GTEST_TOTAL_SHARDS=$4 tests/support/own-display.sh "$1" >"$2" 2>&1
  else
    tests/support/own-display.sh "$1" >"$2" 2>&1
  fi
}
failures() {
  grep -E '^\[  FAILED  \]|Failure' "$1" | head -n 40 || true
  tail -n 5 "$1"
}

# Each entry: "program part parts"; its log is <program>[.<part>].whole.log.
runs=()
pids=()
for program in "$build_dir"/test_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  name="$(basename "$program")"
  parts=$(parts_of "$name")
  for ((part = 0; part < parts; part++)); do
    label=$name
    [ "$parts" -gt 1 ] && label="$name.$part"
    run_whole "$program" "$build_dir/$label.whole.log" "$part" "$parts" &
    runs+=("$name $part $parts $label")
    pids+=("$!")
  done
done
again=()
for i in "${!runs[@]}"; do
  read -r name part parts label <<<"${runs[$i]}"
  log="$build_dir/$label.whole.log"
  what="$name as one process"
  [ "$parts" -gt 1 ] && what="$name (part $((part + 1)) of $parts) as one process"
  if wait "${pids[$i]}"; then
    echo "== $what: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)"
  else
    # The status tells a lost display (1) from a signal (128 + its number) when every test
    # passed; the log's last lines are kept with it in the rerun list.
    echo "== exit status $?" >>"$log"
    mv "$log" "$build_dir/$label.whole.first.log"
    again+=("$i")
  fi
done

status=0
for i in "${again[@]}"; do
  read -r name part parts label <<<"${runs[$i]}"
  log="$build_dir/$label.whole.log"
  first="$build_dir/$label.whole.first.log"
  what="$name as one process"
  [ "$parts" -gt 1 ] && what="$name (part $((part + 1)) of $parts) as one process"
  echo "== $what failed; running it once more by itself"
  if run_whole "$build_dir/$name" "$log" "$part" "$parts"; then
    echo "== $what passed on a second run: $(grep -E '^\[  PASSED  \]' "$log" | tail -n 1)"
    { echo "-- $what ($build_dir), first failure:"; failures "$first"; echo; } >>"$list"
  else
    echo "== exit status $?" >>"$log"
    failures "$log"
    echo "== $what FAILED twice (see $first and $log)"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Runs a build's tests under ctest. A test that fails is run once more by itself: one that
# then passes goes on the rerun list (KC_RERUN_LIST, with its first failure's output) and
# does not fail the run, since it raced; one that fails twice fails the run.
# Usage: scripts/run-ctest.sh BUILD_DIR [ctest options...]
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
shift
list=${KC_RERUN_LIST:-$build_dir/rerun-list.txt}
tmp="$build_dir/Testing/Temporary"

out="$build_dir/ctest-output.txt"
ctest --test-dir "$build_dir" --output-on-failure "$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
total=$(sed -nE 's/.*tests failed out of ([0-9]+).*/\1/p' "$out" | tail -n 1)
if [ "$status" -eq 0 ]; then
  echo "ctest: $total passed, 0 failed"
  exit 0
fi
if [ ! -s "$tmp/LastTestsFailed.log" ]; then
  # ctest failed before any test ran (no tests, a broken discovery): nothing to run again.
  exit "$status"
fi

first_log="$build_dir/first-run.log"
cp "$tmp/LastTest.log" "$first_log"
mapfile -t failed < <(cut -d: -f2- "$tmp/LastTestsFailed.log")
twice=()
for name in "${failed[@]}"; do
  pattern="^$(printf '%s' "$name" | sed 's/[][\.*^$+?(){}|/]/\\&/g')\$"
  echo "== running again by itself: $name"
  if ctest --test-dir "$build_dir" --output-on-failure -R "$pattern"; then
    {
      echo "-- $name ($build_dir), first failure:"
      # The test's own section of the first run's log.
      awk -v n="$name" '
        $0 ~ ("^[0-9]+/[0-9]+ Test: " ) { cur = substr($0, index($0, "Test: ") + 6) }
        cur == n { print }
        /^"[^"]*" end time:/ { if (cur == n) exit; cur = "" }' "$first_log" | tail -n 80
      echo
    } >>"$list"
  else
    twice+=("$name")
  fi
done
echo "== ${#failed[@]} failed in $build_dir, ${#twice[@]} of them twice"
if ((${#twice[@]})); then
  printf '   failed twice: %s\n' "${twice[@]}"
  echo "ctest: $((total - ${#twice[@]})) passed, ${#twice[@]} failed"
  exit 1
fi
echo "ctest: $total passed, 0 failed"
exit 0

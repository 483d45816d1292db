#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build with the sanitizers and runs them
# side by side, each for the given number of seconds (60 by default). Exits non-zero when a
# target crashes. With --build it only builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build_dir=build-fuzz

# -O1 with line tables only, as in the sanitizer build: the reports keep their file and line,
# and the libraries compile in about an eighth less time than at -O2 with full debug
# information. No precompiled headers: clang's name their folder in a way ccache cannot make
# relative, so none of this build would come from the cache in a clone elsewhere.
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DKC_FUZZ=ON -DKC_SANITIZE=ON \
  -DKC_TESTS=OFF -DKC_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" >/dev/null
cmake --build "$build_dir" --target fuzz -j "$(nproc)"
[ "$seconds" != --build ] || exit 0

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
names=()
pids=()
for target in "$build_dir"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  # Inputs that once failed stay as seeds (tests/fuzz/seeds/<name without fuzz_>), read
  # before fuzzing starts, so a fault found once is checked on every run.
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # Inputs that once held a step too long take seconds each in this build: they are run once
  # each before fuzzing (tests/fuzz/replays/<name without fuzz_>) instead of joining the
  # corpus, where every mutation of them would take as long and leave the target few runs.
  replays="tests/fuzz/replays/${name#fuzz_}"
  # libFuzzer reports every new input; keep that in a log and show its end.
  (
    if [ -d "$replays" ]; then
      "$target" -rss_limit_mb=2048 -artifact_prefix="$build_dir/$name-" "$replays"/* || exit 1
    fi
    exec "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$build_dir/$name-" "${dirs[@]}"
  ) >"$build_dir/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
echo "== ${#names[@]} fuzz targets side by side for ${seconds}s"
status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build_dir/$name.log"
  if wait "${pids[$i]}"; then
    echo "== $name: $(tail -n 1 "$log")"
  else
    tail -n 60 "$log"
    echo "== $name FAILED (see $build_dir/$name-* and $log)"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Fails when the last compile of an object of one of the given build folders (build by
# default) warned about a file of this tree, and lists those warnings. Warnings about system
# headers and about files a build generated do not count. It reads the records that
# scripts/keep-warnings.sh keeps beside each object, so an object an incremental build did
# not remake counts with the warnings of its last compile.
# Usage: scripts/check-warnings.sh [BUILD_DIR...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
(($#)) || set -- build
found=$(mktemp)
trap 'rm -f "$found"' EXIT
for build_dir in "$@"; do
  if [ ! -f "$build_dir/build.ninja" ]; then
    echo "check-warnings: $build_dir is not a Ninja build folder" >&2
    exit 2
  fi
  build_abs=$(cd "$build_dir" && pwd -P)
  # Only objects the build still makes: the record of one it no longer makes is stale.
  outputs=$(cd "$build_dir" && ninja -t targets all)
  while IFS= read -r record; do
    [ -f "$build_dir/$record" ] || continue
    # gcc and clang both write "file:line:column: warning: ..." with the file as the
    # compile named it, relative to the build folder or absolute.
    sed -nE 's/^([^: ]+):[0-9]+:([0-9]+:)? warning: .*/\1\t&/p' "$build_dir/$record" |
      while IFS=$'\t' read -r file line; do
        case $file in
          /*) path=$(realpath -m -- "$file") ;;
          *) path=$(realpath -m -- "$build_abs/$file") ;;
        esac
        case $path in
          "$build_abs"/*) ;;
          "$root"/*) echo "$line" ;;
        esac
      done
  done < <(sed -n 's/: .*//p' <<<"$outputs" | sed 's/$/.warnings/') >>"$found"
done
if [ -s "$found" ]; then
  sort -u "$found"
  echo "check-warnings: $(sort -u "$found" | wc -l) distinct warnings in the project's files" >&2
  exit 1
fi
echo "check-warnings: no warning in the project's files"

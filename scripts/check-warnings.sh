#!/usr/bin/env bash
# Fails when the last compile of an object of one of the given build folders (build by
# default) warned, and lists those warnings. A compile of a file of this tree counts every
# warning it printed, wherever the warning points (a system header's warning is still
# caused by the file that instantiated it). A compile of a file a build generated counts
# only the warnings that point into this tree. It reads the records that
# scripts/keep-warnings.sh keeps beside each object, so an object an incremental build did
# not remake counts with the warnings of its last compile.
# Usage: scripts/check-warnings.sh [BUILD_DIR...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd -P)
(($#)) || set -- build
found=$(mktemp)
trap 'rm -f "$found"' EXIT
# An absolute, resolved path; a relative one is taken from the folder in $2.
resolve() {
  case $1 in
    /*) realpath -m -- "$1" ;;
    *) realpath -m -- "$2/$1" ;;
  esac
}
for build_dir in "$@"; do
  if [ ! -f "$build_dir/build.ninja" ]; then
    echo "check-warnings: $build_dir is not a Ninja build folder" >&2
    exit 2
  fi
  build_abs=$(cd "$build_dir" && pwd -P)
  # Each compile the build still makes, as "object<TAB>source": the record of an object it
  # no longer makes is stale. Ninja writes each entry's fields one a line, "file" before
  # "output".
  while IFS=$'\t' read -r object source; do
    record="$build_dir/$object.warnings"
    [ -f "$record" ] || continue
    source=$(resolve "$source" "$build_abs")
    case $source in
      "$build_abs"/*) own=0 ;;
      "$root"/*) own=1 ;;
      *) own=0 ;;
    esac
    # gcc and clang write "file:line:column: warning: ..." with the file as the compile
    # named it, relative to the build folder or absolute, and "driver: warning: ..." for
    # what points at no file.
    sed -nE 's/^([^ ]+): warning: .*/\1\t&/p' "$record" |
      while IFS=$'\t' read -r where line; do
        file=$(sed -E 's/:[0-9]+(:[0-9]+)?$//' <<<"$where")
        path=$(resolve "$file" "$build_abs")
        case $path in
          "$build_abs"/*) inside=0 ;;
          "$root"/*) inside=1 ;;
          *) inside=0 ;;
        esac
        if ((inside)); then
          echo "$line"
        elif ((own)); then
          echo "compiling ${source#"$root"/}: $line"
        fi
      done
  done < <(cd "$build_dir" && ninja -t compdb |
    awk -F'"' '/^ *"file": /{file=$4} /^ *"output": /{print $4 "\t" file}') >>"$found"
done
if [ -s "$found" ]; then
  sort -u "$found"
  echo "check-warnings: $(sort -u "$found" | wc -l) distinct warnings in the compiles of the project's files" >&2
  exit 1
fi
echo "check-warnings: no warning in the compiles of the project's files"

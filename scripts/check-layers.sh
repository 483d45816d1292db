#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. Layers in order;
# each may include any layer before it. Tests and benchmarks may include anything.
# Usage: scripts/check-layers.sh [ROOT]
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

layers=(platform core net wire graphics props script room host ui services mainwindow windows app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

bad=0
for layer in "${layers[@]}"; do
  [ -d "$layer" ] || continue
  mine=${rank[$layer]}
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    theirs=${rank[$target]:-}
    [ -n "$theirs" ] || continue
    if ((theirs > mine)); then
      echo "$file:$line: $layer/ includes $target/, a layer above it: ${text#"${text%%[![:space:]]*}"}"
      bad=1
    fi
  done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$layer")
done
if ((bad)); then
  echo "check-layers: upward includes found (order: ${layers[*]})" >&2
  exit 1
fi
echo "check-layers: every include goes downward"

#!/usr/bin/env bash
# The compile launcher: runs one compile (the rest of the command line), prints what it
# printed, and keeps that beside the object as <object>.warnings while it holds a warning.
# scripts/check-warnings.sh reads those, so an object a later build did not remake still
# shows the warnings of its last compile.
obj=
prev=
for arg in "$@"; do
  [ "$prev" = -o ] && obj=$arg
  prev=$arg
done
[ -n "$obj" ] || exec "$@"
"$@" 2>"$obj.stderr"
status=$?
cat "$obj.stderr" >&2
if grep -q 'warning:' "$obj.stderr"; then
  mv -f "$obj.stderr" "$obj.warnings"
else
  rm -f "$obj.stderr" "$obj.warnings"
fi
exit "$status"

#!/usr/bin/env bash
# Runs one test command on an X display of its own, so that test programs running side by
# side never see each other's windows, focus, pointer or clipboard. The server picks a
# free display number itself (-displayfd), so parallel starts cannot collide.
set -uo pipefail
if ! command -v Xvfb >/dev/null; then exec "$@"; fi
fifo=$(mktemp -u "${TMPDIR:-/tmp}/kc-display.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
server=$!
display=""
read -r -t 20 display <"$fifo" || true
rm -f "$fifo"
if [ -z "$display" ]; then
  kill "$server" 2>/dev/null
  echo "own-display: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc

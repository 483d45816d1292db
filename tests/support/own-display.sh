#!/usr/bin/env bash
# Runs one test command on an X display of its own, so that test programs running side by
# side never see each other's windows, focus, pointer or clipboard. The server picks a
# free display number itself (-displayfd), so parallel starts cannot collide. The command
# gets a session bus of its own too: a bus started on demand for a new display would
# outlive the test and keep its output open.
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
bus=()
command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
DISPLAY=":$display" NO_AT_BRIDGE=1 "${bus[@]}" "$@"
rc=$?
kill "$server" 2>/dev/null
for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
kill -9 "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc

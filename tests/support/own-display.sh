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
# The session bus is started here rather than by dbus-run-session: its daemon, and every
# service it starts on demand, write to /dev/null instead of holding the test's output open,
# and all of them are ended with the test (they share the process group made for the bus).
# Settings are kept in memory, so the toolkit's file choosers start no settings service.
export GSETTINGS_BACKEND=memory
bus_pid=""
bus_address=""
if command -v dbus-daemon >/dev/null; then
  address_file=$(mktemp "${TMPDIR:-/tmp}/kc-bus.XXXXXX")
  # The services it starts take its environment: the test's display among it.
  DISPLAY=":$display" NO_AT_BRIDGE=1 setsid dbus-daemon --session --nofork --nopidfile \
    --print-address=3 3>"$address_file" </dev/null >/dev/null 2>&1 &
  bus_pid=$!
  for _ in $(seq 1 200); do
    bus_address=$(head -n 1 "$address_file" 2>/dev/null)
    [ -n "$bus_address" ] && break
    kill -0 "$bus_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$address_file"
fi
if [ -n "$bus_address" ]; then
  DISPLAY=":$display" NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS="$bus_address" "$@"
else
  DISPLAY=":$display" NO_AT_BRIDGE=1 "$@"
fi
rc=$?
if [ -n "$bus_pid" ]; then
  kill -- "-$bus_pid" 2>/dev/null
  wait "$bus_pid" 2>/dev/null
fi
kill "$server" 2>/dev/null
for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
kill -9 "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc

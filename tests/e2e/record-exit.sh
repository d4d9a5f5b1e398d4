#!/bin/sh
# Starts the program for WebDriver and records what the driver cannot report:
# the program's PID (so the tests can stop it themselves) and its exit code.
# usage: record-exit.sh <state-dir> <program> [args...]
state="$1"; shift
"$@" &
child=$!
echo "$child" > "$state/pid"
trap 'kill -TERM "$child" 2>/dev/null' TERM INT
wait "$child"
code=$?
# a trapped signal interrupts the first wait; wait again for the real exit code
if kill -0 "$child" 2>/dev/null; then wait "$child"; code=$?; fi
echo "$code" > "$state/exit"
exit "$code"

#!/usr/bin/env bash
# Starts the real program on a private X server with a throw-away home and checks what a user
# would see: the window, its title and size, a rendered page, the profile folder, and the exit
# code when the window is closed; then that it refuses to start without a display.
# Usage: smoke-test.sh PROGRAM XWIN_TOOL ARTIFACT_DIR
set -uo pipefail
. "$(dirname "$0")/../../../scripts/xvfb.sh"
program=$1 xwin=$2 artifacts=$3
title="Rabenwort 2 – Nebelfjord"
work=$(mktemp -d)
mkdir -p "$artifacts"
xvfb_pid="" app_pid=""

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  # the web view's helper processes may still be finishing their last writes
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work"; }
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.err; do [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}

mkdir -p "$work/home" "$work/data" "$work/config" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
clean_env=(env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/home" XDG_DATA_HOME="$work/data"
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime")

# Without a display: message and exit code 101.
"${clean_env[@]}" "$program" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
code=$?
[ "$code" -eq 101 ] || fail "without a display the exit code was $code, expected 101"
grep -q "no display" "$work/nodisplay.err" || fail "no message about the missing display"
echo "ok: without a display it exits 101: $(cat "$work/nodisplay.err")"

# Every wait below is for a condition, with room for a loaded machine.
start_xvfb "$work" || fail "no X server"
display=$xvfb_display

# Both inspector switches of the web view set: a program that WebDriver does not drive opens no
# port for them (a random pair, checked once the page is painted).
inspector_port=$((20000 + RANDOM % 20000)) inspector_http_port=$((40000 + RANDOM % 20000))
start_ns=$(date +%s%N)
"${clean_env[@]}" DISPLAY="$display" WEBKIT_INSPECTOR_SERVER="127.0.0.1:$inspector_port" \
  WEBKIT_INSPECTOR_HTTP_SERVER="127.0.0.1:$inspector_http_port" \
  "$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

read -r window width height _ < <(DISPLAY="$display" "$xwin" find "$title" 120) ||
  fail "no window titled \"$title\""
[ "${width}x${height}" = "900x600" ] || fail "window is ${width}x${height}, expected 900x600"
echo "ok: window \"$title\" at ${width}x${height}"

DISPLAY="$display" "$xwin" painted "$window" 120 "$artifacts/smoke-window.ppm" "$start_ns" ||
  fail "the page was not rendered"

listening=$(ss -ltnH "( sport = :$inspector_port or sport = :$inspector_http_port )")
[ -z "$listening" ] || fail "the inspector switches opened a port: $listening"
echo "ok: the inspector switches in the environment open no port"

profile="$work/data/com.nebelfjord.rabenwort2"
for _ in $(seq 300); do [ -d "$profile" ] && break; sleep 0.1; done
[ -d "$profile" ] || fail "no profile folder at $profile"
echo "ok: profile folder created"

DISPLAY="$display" "$xwin" close "$window" || fail "could not send WM_DELETE_WINDOW"
for _ in $(seq 600); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the window was closed"
wait "$app_pid"
code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "closing the window gave exit code $code, expected 0"
echo "ok: closing the window ends the program with exit code 0"

#!/usr/bin/env bash
# Starts the release program N times (default 200) under Xvfb, each time in a fresh HOME while
# a busy loop keeps one core loaded, and counts how each start went: the home screen shown, the
# program restarted by its supervisor after the web view library ended it, or failed.
# usage: scripts/starts-under-load.sh [N] [program]
set -uo pipefail
cd "$(dirname "$0")/.."
count=${1:-200}
program=${2:-build/release/host/rabenwort2}
xwin=build/automation/tools/xwin/rw2-xwin
title='Rabenwort 2 – Nebelfjord'
work=$(mktemp -d /tmp/rw2-load-XXXXXX)
. scripts/xvfb.sh

start_xvfb "$work" 1280x800x24 -noreset || exit 1
display=$xvfb_display
( while :; do :; done ) &
hog=$!
trap 'kill $hog $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT

shown=0 restarted=0 aborted=0 failed=0
for ((i = 1; i <= count; i++)); do
  home="$work/home"
  mkdir -p "$home/run" && chmod 700 "$home/run"
  env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/run" DISPLAY="$display" NO_AT_BRIDGE=1 \
    LANG=C.UTF-8 "$program" > "$home/out" 2>&1 &
  pid=$!
  ok=0
  for ((t = 0; t < 600; t++)); do  # up to 60 s for the dark home screen
    kill -0 $pid 2>/dev/null || break
    id=$(DISPLAY=$display $xwin find "$title" 2>/dev/null | awk '$4 == "viewable" {print $1}')
    if [ -n "$id" ]; then
      mean=$(DISPLAY=$display $xwin mean "$id" 2>/dev/null)
      if [ -n "$mean" ] && [ "$(echo $mean | awk '{m=$1; if ($2>m) m=$2; if ($3>m) m=$3; print (m < 110)}')" = 1 ]; then
        ok=1
        break
      fi
    fi
    sleep 0.1
  done
  aborts=$(grep -c readPIDFromPeer "$home/out")
  restarts=$(grep -c 'starting it again' "$home/out")
  if [ $ok = 1 ] && kill -0 $pid 2>/dev/null; then shown=$((shown + 1)); else failed=$((failed + 1)); fi
  [ "$aborts" -gt 0 ] && aborted=$((aborted + 1))
  [ "$restarts" -gt 0 ] && restarted=$((restarted + 1))
  [ $ok = 1 ] && DISPLAY=$display $xwin close "$id" >/dev/null 2>&1
  for ((t = 0; t < 100; t++)); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -9 $pid 2>/dev/null
  wait $pid 2>/dev/null
  # helpers of this start that outlived it
  for p in $(grep -l "HOME=$home" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do kill -9 "$p" 2>/dev/null; done
  rm -rf "$home"
  echo "start $i: shown=$shown aborted=$aborted restarted=$restarted failed=$failed"
done
echo "starts=$count home-screen-shown=$shown starts-with-an-abort=$aborted restarted=$restarted failed=$failed"
[ $failed = 0 ]

# Sourced by the shell tests that need a private X server (scripts/test-windows.sh,
# scripts/starts-under-load.sh, host/tests/smoke/smoke-test.sh).
#
# start_xvfb WORK_FOLDER [SCREEN [XVFB_ARGUMENT...]]: starts Xvfb on a display number it picks
# itself (-displayfd), so parallel runs never clash, and waits up to 60 s for it (room for a
# loaded machine). Sets xvfb_pid and xvfb_display; stopping it by that PID is the caller's.
# Returns 1 with a message when the server does not come up; its log is WORK_FOLDER/xvfb.log.
start_xvfb() {
  local work=$1 screen=${2:-1280x1024x24}
  shift $(($# < 2 ? $# : 2))
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  local deadline=$((SECONDS + 60))
  until [ -s "$work/display" ]; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "Xvfb did not start (it ended, or gave no display within 60 s): $(tail -n 3 "$work/xvfb.log" 2>/dev/null)" >&2
      kill "$xvfb_pid" 2>/dev/null
      return 1
    fi
    sleep 0.1
  done
  xvfb_display=":$(head -n 1 "$work/display")"
}

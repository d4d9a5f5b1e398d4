#!/usr/bin/env bash
# Cross-builds the Windows program and checks it under Wine in a private X server: the unit
# tests, the program file's facts, the dialog for a missing web view runtime (none can be had
# here), two starts on one profile, every path of the program against a stand-in runtime
# (scripts/windows-standin-checks.sh), and the installer with an update and its uninstaller. A fresh Wine prefix
# for every run; everything it starts is stopped by PID (Xvfb) or by its prefix (wineserver -k).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/windows.sh
cmake --build --preset test --target rw2-xwin >/dev/null
xwin=$PWD/build/test/tools/xwin/rw2-xwin
out=$PWD/build/windows
version=$(node -p "require('./package.json').version")
work=$PWD/build/windows-test
rm -rf "$work" && mkdir -p "$work"

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Facts of the program file, read back from it.
headers=$(x86_64-w64-mingw32-objdump -f -p "$out/rabenwort2.exe")
if grep -q "Magic.*(PE32+)" <<<"$headers" && grep -q "architecture: i386:x86-64" <<<"$headers" &&
  grep -q "Subsystem.*(Windows GUI)" <<<"$headers"; then
  pass "rabenwort2.exe is a PE32+ GUI program for x86-64"
else
  fail "rabenwort2.exe is not a PE32+ GUI program for x86-64"
fi
x86_64-w64-mingw32-windres -i "$out/rabenwort2.exe" -O rc >"$work/resources.rc"
if grep -q "^LANGUAGE 0, 0" "$work/resources.rc" && grep -q "^32512 14 " "$work/resources.rc" && grep -q "Has 5 elements" "$work/resources.rc" &&
  grep -q 'VALUE "ProductName", L"Rabenwort 2 \\x2013 Nebelfjord"' "$work/resources.rc" &&
  grep -q "FILEVERSION ${version//./, }, 0" "$work/resources.rc" &&
  grep -q "Microsoft.Windows.Common-Controls.*version=\"\"6.0.0.0\"\"" "$work/resources.rc"; then
  pass "icon group 32512 with five images, version information and manifest"
else
  fail "the program file's resources are not as expected (see $work/resources.rc)"
fi
if found=$(bash scripts/check-no-test-code.sh "$out/rabenwort2.exe" 2>&1); then
  pass "rabenwort2.exe holds no test-only code"
else
  fail "$found"
fi

# A private X server; a fresh Wine prefix.
. scripts/xvfb.sh
start_xvfb "$work"
export DISPLAY=$xvfb_display
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offers to install .NET or a browser engine
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
echo "::: preparing a Wine prefix"
wineboot -i >"$work/wineboot.log" 2>&1
# one server for the whole run instead of one per program
wineserver -p 600 >/dev/null 2>&1 &

echo "::: unit tests under Wine"
if ctest --test-dir "$out" --output-on-failure --timeout 600; then
  pass "unit tests under Wine"
else
  fail "unit tests under Wine"
fi

# wait_for_exit PID SECONDS: the exit code, or 124 when the process is still there.
wait_for_exit() {
  local pid=$1
  for _ in $(seq $(($2 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && return 0 || return $?
    fi
    sleep 0.1
  done
  return 124
}

# start NAME: runs the program in the background; its PID in $started.
start() {
  (cd "$out" && exec wine rabenwort2.exe >"$work/$1.out" 2>"$work/$1.err") &
  started=$!
}

# dismiss NAME PID [last]: OK on the program's error dialog; then the ending it must have.
# "last": no other start is waiting, so no window at all may be left.
dismiss_and_check_ending() {
  local name=$1 pid=$2 last=${3:-} window code=0
  read -r window _ < <("$xwin" find Error 180) || { fail "$name: no dialog titled Error"; return; }
  if xdotool search --name "Rabenwort" >/dev/null; then fail "$name: a main window is open"; fi
  "$xwin" key "$window" Return
  wait_for_exit "$pid" 60 || code=$?
  [ "$code" -eq 101 ] || fail "$name: exit code $code after OK, expected 101"
  head -n1 "$work/$name.err" | grep -q "^Failed to setup app: " ||
    fail "$name: standard error does not begin with the fatal line: $(head -c 300 "$work/$name.err")"
  if [ "$last" = last ] && xdotool search --name "^(Error|Rabenwort.*)$" >/dev/null; then
    fail "$name: a window is left after the end"
  fi
  [ "$code" -eq 101 ] && pass "$name: OK ends it with 101 and \"$(head -n1 "$work/$name.err")\""
}

echo "::: without a web view runtime"
start alone
"$xwin" find Error 180 >/dev/null || true
# the dialog's own texts, as Windows holds them (a helper asks for them under Wine)
wine "$out/host/platform/windows/rw2-read-window-texts.exe" Error 2>/dev/null | tr -d '\r' \
  >"$work/dialog.txt" || true
link='https://developer.microsoft.com/en-us/microsoft-edge/webview2/'
cat >"$work/dialog.expected" <<TEXT
#32770: Error
SysLink: Could not find the WebView2 Runtime.

Make sure it is installed or download it from <A HREF="$link">$link</A>

You may have it installed on another user account, but it is not available for this one.
Button: OK
TEXT
if diff <(grep -v "^Static: $" "$work/dialog.txt") "$work/dialog.expected" >"$work/dialog.diff"; then
  pass "the dialog \"Error\" has the three paragraphs, the link and OK"
else
  fail "the dialog's texts differ: $(cat "$work/dialog.diff")"
fi
dismiss_and_check_ending alone "$started" last

echo "::: two starts on one profile"
# The first holds the profile while its dialog is open; the second waits for it, then, with
# the first gone and no runtime either, ends the same way.
start first
first=$started
"$xwin" find Error 180 >/dev/null || fail "first start: no dialog"
start second
second=$started
dismiss_and_check_ending first "$first"
dismiss_and_check_ending second "$second" last

source scripts/windows-standin-checks.sh

echo "::: installer"
setup="Rabenwort2-Setup-$version.exe"
(cd "$out" && wine "$setup" /S) >"$work/setup.log" 2>&1 || fail "the installer ended with $?"
programs=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/"Rabenwort 2" 2>/dev/null | head -n1)
menu=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs | head -n1)
shortcut="$menu/Rabenwort 2 – Nebelfjord.lnk"
if [ -n "$programs" ] && [ -f "$programs/rabenwort2.exe" ] && [ -f "$programs/WebView2Loader.dll" ] &&
  [ -f "$programs/Uninstall.exe" ] && [ -f "$shortcut" ] &&
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.nebelfjord.rabenwort2' \
    /v DisplayVersion 2>/dev/null | grep -q "$version"; then
  pass "installed without questions: program, loader, uninstaller, Start-menu entry, uninstall entry"
  cmp -s "$programs/rabenwort2.exe" "$out/rabenwort2.exe" || fail "the installed program differs from the built one"
  estimated=$( (wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.nebelfjord.rabenwort2' \
    /v EstimatedSize 2>/dev/null || true) | tr -d '\r' | sed -n 's/.*REG_DWORD *//p')
  [ -n "$estimated" ] && [ $((estimated)) -gt 100 ] && pass "the uninstall entry gives the size: $((estimated)) KiB" ||
    fail "no EstimatedSize in the uninstall entry"

  echo "::: a silent update while the game runs"
  # The installed game with the stand-in runtime beside it, as on a machine that has one.
  cp "$out/standin-runtime/WebView2Loader.dll" "$programs/WebView2Loader.dll"
  run_standin installed "" "hold" "$programs"
  running=$started
  wait_log installed "^holding$" || fail "the installed game did not start"
  makensis -V1 -INPUTCHARSET UTF8 -DVERSION=99.0.0 -DPROGRAM_DIR="$out" -DICON="$PWD/host/icons/icon.ico" \
    -DOUT_FILE="$work/Rabenwort2-Setup-update.exe" packaging/windows/installer.nsi
  code=0
  (cd "$work" && wine Rabenwort2-Setup-update.exe /S) >"$work/update.log" 2>&1 || code=$?
  updated=$( (wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.nebelfjord.rabenwort2' \
    /v DisplayVersion 2>/dev/null || true) | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
  if [ "$code" -eq 0 ] && [ "$updated" = 99.0.0 ] && kill -0 "$running" 2>/dev/null &&
    cmp -s "$programs/rabenwort2.exe" "$out/rabenwort2.exe" && cmp -s "$programs/WebView2Loader.dll" "$out/WebView2Loader.dll"; then
    pass "update while running: exit 0, version 99.0.0, new files in place, the game runs on (moved aside: $(cd "$programs" && ls ./*.old 2>/dev/null | tr '\n' ' '))"
  else
    fail "update while running: exit $code, version '$updated', running $(kill -0 "$running" 2>/dev/null && echo yes || echo no), files: $(ls "$programs")"
  fi
  kill "$running" 2>/dev/null || true
  wait_for_exit "$running" 30 >/dev/null || true
  # The uninstaller copies itself away and returns at once: wait for what it removes.
  (cd "$programs" && wine Uninstall.exe /S) >"$work/uninstall.log" 2>&1 || true
  # It removes the files first, then the Programs folder, then the uninstall entry: wait for the last.
  uninstalled() {
    [ ! -e "$programs" ] && [ ! -e "$shortcut" ] && [ ! -e "$(dirname "$programs")" ] &&
      ! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.nebelfjord.rabenwort2' >/dev/null 2>&1
  }
  for _ in $(seq 240); do
    uninstalled && break
    sleep 0.5
  done
  if uninstalled; then
    pass "the uninstaller removed the program folder (and the empty Programs folder), the Start-menu entry and the uninstall entry"
  else
    left=$(ls -d "$programs" "$shortcut" "$(dirname "$programs")" 2>/dev/null | tr '\n' ' ')
    wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.nebelfjord.rabenwort2' >/dev/null 2>&1 &&
      left="$left the uninstall entry"
    fail "the uninstaller left things behind after 2 minutes: $left"
  fi
else
  fail "the silent install is incomplete: folder '$programs', shortcut '$shortcut'"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures Windows check(s) failed (artifacts in $work)" >&2
  exit 1
fi
echo "All Windows checks passed."

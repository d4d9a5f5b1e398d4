# The Windows program under Wine against a stand-in web view runtime of our own (built in test
# builds as build/windows/standin-runtime/WebView2Loader.dll), placed beside an unchanged copy
# of rabenwort2.exe. Sourced by scripts/test-windows.sh once its Wine prefix and X server run;
# uses its pass/fail/wait_for_exit, $out, $work, $xwin and $WINEPREFIX.
#
# The stand-in logs every call the program makes and plays a script of requests and events
# (see the comment at the top of standin_runtime.cpp). What it cannot show is the real
# runtime's own behaviour: that a switched-off setting really stops F5 is the runtime's part.

standin=$work/standin
rm -rf "$standin" && mkdir -p "$standin"
cp "$out/rabenwort2.exe" "$out/standin-runtime/WebView2Loader.dll" "$standin/"
origin=rabenwort://localhost

# run_standin NAME FAILURE SCRIPT-TEXT [FOLDER]: starts the program (the copy beside the
# stand-in, or the one in FOLDER); PID in $started, log in $work/NAME.log.
run_standin() {
  local name=$1 failure=$2 folder=${4:-$standin}
  printf '%s\n' "$3" >"$work/$name.script"
  rm -f "$work/$name.log"
  (cd "$folder" && RW2_STANDIN_LOG="$work/$name.log" RW2_STANDIN_FAIL="$failure" \
    RW2_STANDIN_SCRIPT="$work/$name.script" exec wine rabenwort2.exe >"$work/$name.out" 2>"$work/$name.err") &
  started=$!
}

# wait_log NAME PATTERN: waits (a generous minute at most) until the log has a line matching.
wait_log() {
  for _ in $(seq 600); do
    grep -qE -- "$2" "$work/$1.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# wait_count NAME PATTERN COUNT: waits (a minute at most) until COUNT lines of the log match.
wait_count() {
  for _ in $(seq 600); do
    [ "$(grep -cE -- "$2" "$work/$1.log" 2>/dev/null)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# expect NAME DESCRIPTION PATTERN…: every pattern has a line in the log.
expect() {
  local name=$1 what=$2 missing=""
  shift 2
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$work/$name.log" 2>/dev/null || missing="$missing [$pattern]"
  done
  if [ -z "$missing" ]; then pass "$name: $what"; else fail "$name: $what; no line for$missing (see $work/$name.log)"; fi
}

# refuse NAME DESCRIPTION PATTERN: no line of the log matches.
refuse() {
  if grep -qE -- "$3" "$work/$1.log" 2>/dev/null; then
    fail "$1: $2: $(grep -E -- "$3" "$work/$1.log" | head -n3)"
  else
    pass "$1: $2"
  fi
}

# ends_with NAME PID CODE: the program ends with CODE on its own.
ends_with() {
  local code=0
  wait_for_exit "$2" 120 || code=$?
  if [ "$code" -eq "$3" ]; then pass "$1: ends with $3"; else fail "$1: ended with $code, expected $3: $(head -c 300 "$work/$1.err")"; fi
}

# dialog_says NAME TITLE PID TEXT: the program's dialog has that title and text; OK ends the
# program with 101.
dialog_says() {
  local name=$1 title=$2 pid=$3 text=$4 window
  read -r window _ < <("$xwin" find "$title" 120) || { fail "$name: no dialog \"$title\""; return; }
  wine "$out/host/platform/windows/rw2-read-window-texts.exe" "$title" 2>/dev/null | tr -d '\r' >"$work/$name.dialog" || true
  if grep -qF -- "$text" "$work/$name.dialog" && ! grep -q "WebView2 Runtime" "$work/$name.dialog"; then
    pass "$name: the dialog \"$title\" says \"$text…\""
  else
    fail "$name: the dialog does not say \"$text\": $(cat "$work/$name.dialog")"
  fi
  "$xwin" key "$window" Return
  ends_with "$name" "$pid" 101
}

# The resources a start loads: the script bundle, a picture of each kind, a sound.
dist=$PWD/web-dist
pick() { (cd "$dist" && find . -path "$1" | sort | head -n1 | sed 's|^\./|/|'); }
bundle=$(pick './bundles/*.js')
png=$(pick './assets/*.png')
jpg=$(pick './assets/*.jpg')
mp3=$(pick './assets/*.mp3')

echo "::: the program against the stand-in runtime: a normal start"
run_standin normal "" "request $origin$bundle 200 text/javascript
request $origin$png 200 image/png
request $origin$jpg 200 image/jpeg
request $origin$mp3 200 audio/mpeg
request $origin/metadata.json 200 application/json
new-window $origin/elsewhere
message {\"rw2Storage\":1,\"bytes\":100}
message {\"rw2Storage\":2,\"bytes\":100000000000000}
process-failed 1
process-failed 0
close"
normal=$started
ends_with normal "$normal" 0
expect normal "the start page, script, pictures and sounds answered with their types" \
  "^answer $origin/ 200 text/html.* ok$" "^answer $origin$bundle 200 text/javascript.* ok$" \
  "^answer $origin$png 200 image/png.* ok$" "^answer $origin$jpg 200 image/jpeg.* ok$" \
  "^answer $origin$mp3 200 audio/mpeg.* ok$" "^answer $origin/metadata.json 200 application/json.* ok$"
refuse normal "no answer is wrong, no handler pumps messages" "WRONG|REENTRANT"
expect normal "the private scheme registered, its requests filtered, the page navigated to" \
  "^scheme rabenwort secure=1 authority=1 origins=rabenwort://localhost$" \
  "^filter rabenwort://\* context=0$" "^navigate $origin/$" "^navigation $origin/ allowed$"
expect normal "storage under the profile folder, kept from the first run on" \
  'user data folder C:\\users\\[^\\]+\\AppData\\Local\\com\.nebelfjord\.rabenwort2$' \
  "^earlier runs kept in the user data folder: [0-9]+$"
expect normal "no browser keys (F5, Ctrl+R, Ctrl+P, …) and no browser menu asked of the runtime" \
  "^setting AreBrowserAcceleratorKeysEnabled=0$" "^setting AreDefaultContextMenusEnabled=0$" \
  "^setting AreDevToolsEnabled=0$"
expect normal "the page's disk-room question answered through the web message bridge" \
  "^setting IsWebMessageEnabled=1$" '^posted \{"rw2Storage":1,"room":true\}$' \
  '^posted \{"rw2Storage":2,"room":false\}$'
expect normal "a new window is handled without opening one" "^new window $origin/elsewhere handled$"
expect normal "a failed renderer brings the page back" "^process failure raised$" "^reload$"
[ "$(grep -c "^answer $origin/ 200" "$work/normal.log")" -ge 2 ] &&
  pass "normal: the start page is loaded again after the renderer failed" ||
  fail "normal: the start page was not loaded again after the renderer failed"
[ "$(grep -c "^controller created$" "$work/normal.log")" -eq 2 ] && [ "$(grep -c "^create environment" "$work/normal.log")" -eq 2 ] &&
  pass "normal: after the browser process ended, the window got a new environment and view" ||
  fail "normal: no new environment and view after the browser process ended"
expect normal "the window fits the screen's work area" "^window [0-9]+x[0-9]+ at -?[0-9]+,-?[0-9]+ inside"
expect normal "on closing, the view goes first and the runtime is released while COM runs" \
  "^controller closed$" "^environment released while COM is initialised$"

echo "::: a user folder with an umlaut: C:\\users\\Jürgen"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
previous=$( (wine reg query "$shell_folders" /v "Local AppData" 2>/dev/null || true) | tr -d '\r' |
  sed -n 's/.*REG_EXPAND_SZ *//p')
wine reg add "$shell_folders" /v "Local AppData" /t REG_EXPAND_SZ /d 'C:\users\Jürgen\AppData\Local' /f >/dev/null 2>&1 || true
rm -rf "$WINEPREFIX/drive_c/users/Jürgen"  # made by the program itself
for run in 1 2; do
  run_standin "juergen-$run" "" "close"
  ends_with "juergen-$run" "$started" 0
done
expect juergen-1 "the profile is under C:\\users\\Jürgen, written, without read-only mode" \
  'user data folder C:\\users\\Jürgen\\AppData\\Local\\com\.nebelfjord\.rabenwort2$' \
  "^navigate $origin/$" "^earlier runs kept in the user data folder: 0$"
expect juergen-2 "a second run finds what the first kept" "^earlier runs kept in the user data folder: 1$"
if [ -s "$work/juergen-1.err" ]; then fail "juergen-1: $(head -c 300 "$work/juergen-1.err")"; fi
if [ -n "$previous" ]; then
  wine reg add "$shell_folders" /v "Local AppData" /t REG_EXPAND_SZ /d "$previous" /f >/dev/null 2>&1 || true
else
  wine reg delete "$shell_folders" /v "Local AppData" /f >/dev/null 2>&1 || true
fi

echo "::: a scaled screen the window would not fit (150 % on this 1280 × 1024 screen)"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || true
run_standin scaled "" "close"
ends_with scaled "$started" 0
expect scaled "the window is kept inside the work area" "^window [0-9]+x[0-9]+ at -?[0-9]+,-?[0-9]+ inside .* at dpi 144$"
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true

echo "::: closing the window while its view starts"
run_standin closing abort-on-close ""
ends_with closing "$started" 0
expect closing "the close came while the view was starting" "^controller creation waits for its window to close$"
[ -s "$work/closing.err" ] && fail "closing: $(head -c 300 "$work/closing.err")" || pass "closing: nothing reported"

echo "::: each failure of the runtime, told as what it is"
run_standin in-use controller:8007139F ""
dialog_says in-use "Rabenwort 2 kann nicht starten" "$started" "von einem anderen Programm benutzt"
[ "$(grep -c "^create controller" "$work/in-use.log")" -eq 1 ] && pass "in-use: not retried" ||
  fail "in-use: retried $(grep -c "^create controller" "$work/in-use.log") times"
run_standin no-access controller:80070005 ""
dialog_says no-access "Rabenwort 2 kann nicht starten" "$started" "darf in seinem Datenordner nicht schreiben"
run_standin disk-full environment:80070070 ""
dialog_says disk-full "Rabenwort 2 kann nicht starten" "$started" "kein Platz mehr"
run_standin failing controller:80004005 ""
dialog_says failing "Rabenwort 2 kann nicht starten" "$started" "ließ sich nicht starten"
[ "$(grep -c "^create controller" "$work/failing.log")" -eq 3 ] && pass "failing: tried three times" ||
  fail "failing: tried $(grep -c "^create controller" "$work/failing.log") times, expected 3"
run_standin once controller-once:80004005 "close"
ends_with once "$started" 0
expect once "a controller that fails once is made on the second try" "^controller created$"

echo "::: a second start handed over to the running game"
run_standin running "" "hold"
running=$started
wait_log running "^holding$" || fail "running: the first start did not reach its page"
run_standin later "" ""
ends_with later "$started" 0
wait_count running "^controller created$" 2 &&
  pass "running: the later start's window opened in the running game" ||
  fail "running: no second window in the running game"
[ -e "$work/later.log" ] && fail "later: the later start reached the runtime itself" || pass "later: handed over without a view of its own"
kill "$running" 2>/dev/null || true
wait_for_exit "$running" 30 >/dev/null || true

echo "::: a second start while the first hangs"
run_standin hanging hang "hold"
hanging=$started
wait_log hanging "never completes" || fail "hanging: the first start did not reach its view"
begun=$(date +%s)
run_standin second "" "close"
second=$started
read -r _ < <("$xwin" find "Rabenwort 2 antwortet nicht" 120) && waited=$(($(date +%s) - begun))
dialog_says second "Rabenwort 2 antwortet nicht" "$second" "reagiert aber gerade nicht"
echo "    the second start gave up and told so after ${waited:-?} s (patience 10 s, counted from its own start)"
[ -e "$work/second.log" ] && fail "second: the second start reached the runtime" || pass "second: never reached the runtime"
kill "$hanging" 2>/dev/null || true
wait_for_exit "$hanging" 30 >/dev/null || true

echo "::: the save dialog of a download, after the download handler returns"
run_standin download "" "download Lernstand.json
hold"
download=$started
if read -r dialog _ < <("$xwin" find "Speichern unter" 120); then
  expect download "the handler returned with a deferral before the dialog showed" \
    "^download handler returned with a deferral$"
  "$xwin" key "$dialog" Return
  wait_log download "^download decided" || true
  expect download "the chosen path is given through the deferral" \
    '^download decided after the deferral: path=C:\\users\\[^\\]+\\(My )?Documents\\Lernstand\.json cancel=0 handled=1$'
else
  fail "download: no save dialog"
fi
refuse download "no messages pumped inside the download handler" "REENTRANT"
kill "$download" 2>/dev/null || true
wait_for_exit "$download" 30 >/dev/null || true

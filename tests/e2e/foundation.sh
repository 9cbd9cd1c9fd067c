#!/usr/bin/env bash
# End-to-end checks of the game program. Usage: foundation.sh CASE path/to/tidewick
# Each case runs the game in a fresh game folder (links to the built game data) with its own
# settings and data homes.
set -euo pipefail
case_name=$1
game=$2
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

expect_file() { [ -f "$1" ] || fail "missing $1"; }

case $case_name in
first_run)
  "$game" --headless --frames 60 --data "$folder"
  settings=$XDG_CONFIG_HOME/tidewick/settings.ini
  expect_file "$settings"
  [ "$(grep -c '=' "$settings")" -eq 25 ] || fail "settings file does not hold 25 values"
  grep -qx 'MatchScreen=dword:1' "$settings" || fail "a first start does not match the screen"
  grep -qx 'ScrWidth=dword:1024' "$settings" || fail "ScrWidth"
  grep -qx 'Language=string:eng.lang' "$settings" || fail "Language"
  expect_file "$folder/keys.dat"
  [ "$(od -An -tu4 -v "$folder/keys.dat" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')" = "37 39 38 40 107 109 104 98 102 100 101" ] \
    || fail "keys.dat does not hold the default codes"
  expect_file "$XDG_DATA_HOME/applications/tidewick.desktop"
  expect_file "$XDG_DATA_HOME/mime/packages/tidewick.xml"
  grep -q '^MimeType=application/x-tidewick-puzzle;' "$XDG_DATA_HOME/applications/tidewick.desktop" || fail "MimeType"
  # A second run reads the same files and changes neither.
  before=$(md5sum "$settings" "$folder/keys.dat")
  "$game" --headless --frames 5 --data "$folder"
  [ "$before" = "$(md5sum "$settings" "$folder/keys.dat")" ] || fail "second run rewrote settings or keys"
  ;;
startup_failure)
  rm -f "$folder/eng.lang"
  printf '1 "fine"\n2\t"tab after the number"\n' > "$folder/eng.lang"
  set +e
  "$game" --headless --frames 10 --data "$folder" 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -ne 0 ] || fail "a start-up failure must not exit with 0"
  expect_file "$folder/ErrorLog.html"
  [ "$(grep -o 'Exception thrown from file' "$folder/ErrorLog.html" | wc -l)" -eq 1 ] || fail "not exactly one entry"
  grep -q 'String table syntax structure is inconsistent' "$folder/ErrorLog.html" || fail "description in log"
  grep -q 'line no: 305' "$folder/ErrorLog.html" || fail "line in log"
  grep -q 'String table syntax structure is inconsistent' "$work/stderr" || fail "description on standard error"
  ;;
script_dump)
  printf 'wait 2\nmove 100 200\nwait 1\ndump\nquit\n' | run_script
  [ "$(wc -l < "$work/out")" -eq 1 ] || fail "one dump line expected"
  check <<'PY'
(state,) = dumps
assert state["mode"] == 1, state
assert state["settings"]["ScrWidth"] == 1024 and state["settings"]["Language"] == "eng.lang", state
assert len(state["settings"]) == 21, len(state["settings"])  # the stored values but the support address
assert state["mouse"] == [100, 200], state["mouse"]
assert state["frame"] == 3, state["frame"]
PY
  ;;
script_error)
  printf 'wait 1\nfly 3 4\n' > "$work/script.txt"
  set +e
  "$game" --headless --data "$folder" --script "$work/script.txt" 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -ne 0 ] || fail "a wrong script must fail"
  grep -q "script line 2: unknown command 'fly'" "$work/stderr" || fail "message names the line"
  set +e
  "$game" --headless --data "$folder" --script "$work/missing.txt" 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -ne 0 ] || fail "a missing script must fail"
  ;;
command_line)
  "$game" --help | grep -q -- '--headless' || fail "--help"
  "$game" --version | grep -q '^Tidewick ' || fail "--version"
  set +e
  "$game" --no-such-option 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -eq 2 ] || fail "unknown option exit code $code"
  grep -q -- "--help" "$work/stderr" || fail "unknown option points to --help"
  # No display at all: a clear message and a failure exit code, not a silent success.
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$game" --data "$folder" --frames 1 2> "$work/stderr"
  code=$?
  set -e
  [ "$code" -ne 0 ] || fail "no display must not exit with 0"
  grep -q "cannot open the game window" "$work/stderr" || fail "no display message"
  ;;
puzzle_argument)
  # A puzzle argument starts game mode; a missing puzzle is told in a message box, and its button
  # leads back to the menus, with nothing written to the error log.
  printf 'wait 2\ndump\nclickbutton sld but\nwait 80\ndump\nquit\n' | run_script "\"$work/some puzzle.puz\""
  check <<'PY' || fail "a missing puzzle argument must start game mode, tell, and go back"
first, last = dumps
assert first["mode"] == 2 and first["modal"] == "sld" and first["game"]["problem"] == "missing", first
assert last["mode"] == 1 and last["modal"] is None, last
PY
  expect_no_error_log "a missing puzzle"
  ;;
gallery_screenshot)
  # The widget gallery, drawn and presented, hovered and clicked through the window's messages.
  printf 'gallery\nwait 3\nscreenshot %s\nmove 60 60\nwait 2\nscreenshot %s\nquit\n' \
    "$work/still.png" "$work/hover.png" | run_script
  python3 "$here/pictures.py" size "$work/still.png" 1024 768 || fail "the frame has another size"
  python3 "$here/pictures.py" busy "$work/still.png" || fail "the frame is one flat colour"
  python3 "$here/pictures.py" differ "$work/still.png" "$work/hover.png" || fail "hovering changed nothing on screen"
  ;;
real_window)
  xvfb-run -a "$game" --windowed --frames 120 --data "$folder"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

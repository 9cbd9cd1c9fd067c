#!/usr/bin/env bash
# Hostile and damaged files in the game folder and the settings: every case ends in its message
# or its default within a time limit, the game exits 0 at the end of its frames (or 1 with one
# error-log entry where start-up cannot go on), and nothing outside the case's own folders is
# opened for writing, nor read outside them and the system's folders.
# Usage: hostile.sh CASE path/to/tidewick path/to/game-data-folder [sanitized]
# Each case makes its own small files; the built data is linked file by file.
set -euo pipefail
case_name=$1
game=$2
data=$3
sanitized=${4:-}
[ -d "$data/Font" ] || { echo "skipped: no game data folder at $data"; exit 77; }

source "$(dirname "$0")/lib.sh"
export HOME=$work/home
mkdir -p "$HOME"
settings=$XDG_CONFIG_HOME/tidewick/settings.ini
make_game_folder

# Replaces a linked file of the game folder with a file of its own.
own() { rm -f "$folder/$1"; mkdir -p "$(dirname "$folder/$1")"; }

# A level file: version, backdrop path, count (as stored, may lie) and records of type, dock, place.
level_file() { python3 "$here/game_files.py" level "$@"; }

# Runs the game with a time limit, and outside the sanitizer build a memory limit too, under strace
# when it is there. Sets $code; standard output in $work/out, standard error in $work/err.
run_game() {
  local limit=""
  [ -n "$sanitized" ] || limit="ulimit -v 3000000;"
  local trace=()
  # The sanitizer's leak check cannot run under a tracer; the normal build checks the trace.
  if [ -z "$sanitized" ] && command -v strace >/dev/null; then
    trace=(strace -f -qq -e trace=open,openat,creat,truncate,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,symlink,link,chmod -o "$work/trace")
  fi
  set +e
  bash -c "$limit exec \"\$@\"" run timeout -k 5 60 "${trace[@]}" "$game" --headless "$@" > "$work/out" 2> "$work/err"
  code=$?
  set -e
  [ "$code" -ne 124 ] && [ "$code" -ne 137 ] || fail "did not end in time (exit $code)"
  check_trace
}

# Nothing outside the case's folders is written, and nothing is read outside them and the
# system's folders (so no game file leads the game elsewhere).
check_trace() {
  [ -f "$work/trace" ] || return 0
  python3 "$here/trace_check.py" "$work" "$work/trace" || fail "files outside the game's folders were used (above)"
}

expect_clean_exit() {
  [ "$code" -eq 0 ] || fail "exit code $code: $(tail -n 5 "$work/err")"
  [ ! -e "$folder/ErrorLog.html" ] || [ -L "$folder/ErrorLog.html" ] || fail "an error log was written: $(cat "$folder/ErrorLog.html")"
}

# Exit 1 with exactly one entry in a regular ErrorLog.html naming the description given.
expect_startup_failure() {
  [ "$code" -eq 1 ] || fail "a start-up failure must exit with 1, not $code: $(tail -n 5 "$work/err")"
  [ -f "$folder/ErrorLog.html" ] && [ ! -L "$folder/ErrorLog.html" ] || fail "no error log in the game folder"
  [ "$(grep -o 'Exception thrown from file' "$folder/ErrorLog.html" | wc -l)" -eq 1 ] || fail "not exactly one entry"
  grep -qF "$1" "$folder/ErrorLog.html" || fail "the log does not say '$1': $(cat "$folder/ErrorLog.html")"
  grep -q 'Exception thrown from file: "src/' "$folder/ErrorLog.html" \
    || grep -q 'Exception thrown from file: "[a-z]*"' "$folder/ErrorLog.html" || fail "the log shows a build path"
}

# Settings hold value (a whole line) after the run, as a healed file.
expect_setting() {
  grep -qx "$1" "$settings" || fail "settings do not hold $1: $(cat "$settings")"
  [ "$(grep -c '=' "$settings")" -eq 25 ] || fail "settings are not whole: $(cat "$settings")"
}

# A settings file of the first-run values with one line replaced (or removed when the new text is empty).
settings_with() {
  mkdir -p "$(dirname "$settings")"
  python3 "$here/game_files.py" settings "$settings" "$1" "$2"
}

# Plays a puzzle given on the command line and checks that the game told the problem and went on.
expect_puzzle_problem() {
  local problem=$1 puzzle=$2
  printf 'wait 3\ndump\nclickbutton sld but\nwait 60\ndump\nquit\n' > "$work/script.txt"
  run_game --data "$folder" --script "$work/script.txt" "$puzzle"
  expect_clean_exit
  PROBLEM=$problem check <<'PY' || fail "the puzzle was not reported as $problem: $(cat "$work/out")"
told, after = dumps
assert told["modal"] == "sld", told
assert told["game"]["problem"] == os.environ["PROBLEM"] and told["level"] is None, told
assert after["mode"] == 1 and after["modal"] is None, after
PY
}

case $case_name in
# ---- files the game reads at start-up, and the files it writes ----
settings_fifo)
  mkdir -p "$(dirname "$settings")"
  mkfifo "$settings"
  run_game --data "$folder" --frames 30
  expect_clean_exit
  [ -f "$settings" ] && [ ! -p "$settings" ] || fail "the pipe was not replaced by the settings"
  expect_setting 'ScrWidth=dword:1024'
  ;;
keys_fifo)
  mkfifo "$folder/keys.dat"
  run_game --data "$folder" --frames 30
  expect_clean_exit
  [ -f "$folder/keys.dat" ] && [ "$(stat -c %s "$folder/keys.dat")" -eq 44 ] || fail "keys.dat was not written whole"
  ;;
keys_empty)
  # A 0-byte key map (left by a full disk) is written again whole.
  : > "$folder/keys.dat"
  run_game --data "$folder" --frames 30
  expect_clean_exit
  [ "$(stat -c %s "$folder/keys.dat")" -eq 44 ] || fail "the empty keys.dat was not repaired"
  ;;
errorlog_fifo)
  own eng.lang
  printf '1 "fine"\n2\t"tab after the number"\n' > "$folder/eng.lang"
  mkfifo "$folder/ErrorLog.html"
  run_game --data "$folder" --frames 30
  expect_startup_failure 'String table syntax structure is inconsistent'
  ;;
errorlog_symlink)
  own eng.lang
  printf '1 "fine"\n2\t"tab after the number"\n' > "$folder/eng.lang"
  mkdir -p "$work/outside"
  echo "precious" > "$work/outside/target.txt"
  ln -s "$work/outside/target.txt" "$folder/ErrorLog.html"
  run_game --data "$folder" --frames 30
  expect_startup_failure 'String table syntax structure is inconsistent'
  [ "$(cat "$work/outside/target.txt")" = "precious" ] || fail "the log was written through the link"
  ! grep -q 'outside/target.txt' "$work/trace" 2>/dev/null || fail "the link's target was opened"
  ;;
umask_000)
  umask 000
  run_game --data "$folder" --frames 30
  expect_clean_exit
  for file in "$settings" "$folder/keys.dat" "$XDG_DATA_HOME/applications/tidewick.desktop" \
      "$XDG_DATA_HOME/mime/packages/tidewick.xml"; do
    [ "$(stat -c %a "$file")" = 644 ] || fail "$file is $(stat -c %a "$file"), not 644"
  done
  for dir in "$XDG_CONFIG_HOME/tidewick" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages"; do
    [ "$(stat -c %a "$dir")" = 755 ] || fail "$dir is $(stat -c %a "$dir"), not 755"
  done
  # The MIME database the game's helper program builds is not writable by others either.
  if command -v update-mime-database >/dev/null; then
    for _ in $(seq 100); do [ -e "$XDG_DATA_HOME/mime/mime.cache" ] && break; sleep 0.1; done
    sleep 0.5
    [ -e "$XDG_DATA_HOME/mime/mime.cache" ] || fail "update-mime-database wrote no database"
    writable=$(find "$XDG_DATA_HOME/mime" -perm -o+w ! -type l)
    [ -z "$writable" ] || fail "files others may write: $writable"
  fi
  ! ls "$folder" "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages" "$XDG_CONFIG_HOME/tidewick" \
    | grep -q '\.tmp' || fail "temporary files were left behind"
  ;;
read_only_install)
  # The game folder cannot be written: keys.dat and the log go to the data folder.
  [ "$(id -u)" -ne 0 ] || { echo "skipped: root can write any folder"; exit 77; }
  chmod a-w "$folder"
  run_game --data "$folder" --frames 30
  expect_clean_exit
  [ -f "$XDG_DATA_HOME/Vellumcraft/Tidewick/keys.dat" ] || fail "keys.dat was not written to the data folder"
  ;;
huge_font_image)
  # The glyph strip of the normal font claims 60000 x 60000: refused from its header, before any
  # decoding, and start-up cannot go on without its font.
  strip=$(python3 "$here/game_files.py" font_picture "$data/Font/normal_eng.font")
  own "Font/$strip"
  python3 "$here/game_files.py" claiming_png "$folder/Font/$strip" 60000 60000
  run_game --data "$folder" --frames 30
  expect_startup_failure 'Cannot load image from file'
  ;;
huge_backdrop_picture)
  # Every backdrop picture claims 60000 x 60000; a puzzle is played without a picture.
  for picture in "$data"/Resource/back_*.pic; do
    name=$(basename "$picture")
    own "Resource/$name"
    python3 "$here/game_files.py" claiming_png "$folder/Resource/$name" 60000 60000
  done
  puzzle=$(ls "$data"/Puzzle/*.puz 2>/dev/null | head -n 1)
  [ -n "$puzzle" ] || { echo "skipped: no shipped puzzle"; exit 77; }
  puzzle=$folder/Puzzle/$(basename "$puzzle")
  printf 'wait 30\ndump\nquit\n' > "$work/script.txt"
  run_game --data "$folder" --script "$work/script.txt" "$puzzle"
  expect_clean_exit
  check <<'PY' || fail "the puzzle did not play: $(cat "$work/out")"
assert dumps[-1]["level"] is not None and dumps[-1]["game"]["problem"] == "", dumps[-1]
PY
  ;;
desktop_newline)
  # A game folder whose name holds a line break is not registered (it would add Exec lines).
  # The program is registered from its own folder: a copy runs from there.
  odd=$work/$'odd\nExec=evil'
  mv "$folder" "$odd"
  folder=$odd
  cp "$game" "$folder/tidewick"
  game=$folder/tidewick
  run_game --data "$folder" --frames 30
  expect_clean_exit
  [ ! -e "$XDG_DATA_HOME/applications/tidewick.desktop" ] || fail "a desktop entry was written"
  grep -q 'not registered' "$work/err" || fail "no line on standard error"
  ;;
# ---- settings values that would stop every start ----
settings_values)
  huge=$(printf 'e%.0s' $(seq 5000))
  mkdir -p "$folder/fold.lang"
  while IFS='|' read -r name line healed; do
    settings_with "$name" "$line"
    run_game --data "$folder" --frames 20
    expect_clean_exit
    expect_setting "$healed"
    grep -qx 'SoundVolumn=dword:33' "$settings" || fail "$line: a good value was lost"
  done <<EOF
Language||Language=string:eng.lang
Language|Language=string:|Language=string:eng.lang
Language|Language=string:${huge}.lang|Language=string:eng.lang
Language|Language=string:/etc/passwd|Language=string:eng.lang
Language|Language=string:../eng.lang|Language=string:eng.lang
Language|Language=string:fold.lang|Language=string:eng.lang
Language|Language=string:none.lang|Language=string:eng.lang
ScrWidth|ScrWidth=dword:100000|ScrWidth=dword:1024
ScrWidth|ScrWidth=dword:4294967295|ScrWidth=dword:1024
ScrHeight|ScrHeight=dword:1|ScrHeight=dword:768
BitDepth|BitDepth=dword:7|BitDepth=dword:32
GameSpeed|GameSpeed=dword:2143289344|GameSpeed=dword:1065353216
MusicVolumn|MusicVolumn=dword:500|MusicVolumn=dword:70
ExchangeHost|ExchangeHost=string:evil.example/x?y|ExchangeHost=string:localhost
ExchangePort|ExchangePort=dword:70000|ExchangePort=dword:8080
EOF
  ;;
# ---- damaged levels: told as damaged, never played as another puzzle ----
damaged_levels)
  mkdir -p "$folder/Puzzle/hostile" "$folder/Template/hostile"
  backdrop=$(cd "$data" && ls Background/*.bkf | head -n 1 | tr '/' '\\')
  type=$(cd "$data" && ls Template/*.puzz | head -n 1 | tr '/' '\\')
  p=$folder/Puzzle/hostile
  # Unit types like the shipped one but for their walk speed.
  for speed in 1.5:good 0:still -1:backwards nan:nan; do
    python3 "$here/game_files.py" speed_type "$data/Template/$(basename "${type//\\//}")" "${speed%%:*}" \
      "$folder/Template/hostile/${speed#*:}.puzz"
  done
  mkdir -p "$folder/Template/hostile/folder.puzz"
  head -c 4096 "$game" > "$folder/Template/hostile/binary.puzz"
  { cat "$data/Template/$(basename "${type//\\//}")"; head -c $((100 * 1024)) /dev/zero | tr '\0' ' '; } > "$folder/Template/hostile/long.puzz"
  python3 "$here/game_files.py" hostile_backdrops "$folder/Background/nan.bkf" "$folder/Background/crowd.bkf"
  level_file "$p/count_minus_one.puz" "$backdrop" -1
  level_file "$p/count_int_min.puz" "$backdrop" -2147483648
  level_file "$p/count_beyond_file.puz" "$backdrop" 7 "$type:0:0"
  level_file "$p/no_backdrop.puz" "" 0
  level_file "$p/missing_backdrop.puz" 'Background\none.bkf' 0
  level_file "$p/open_backdrop.puz" "$(printf 'B%.0s' $(seq 600))" 0
  picture=$(cd "$data" && ls Resource/back_*.pic | head -n 1 | tr '/' '\\')
  level_file "$p/picture_backdrop.puz" "$picture" 0
  level_file "$p/nan_backdrop.puz" 'Background\nan.bkf' 0
  level_file "$p/crowded_backdrop.puz" 'Background\crowd.bkf' 0
  for t in still backwards nan folder binary long; do
    level_file "$p/type_$t.puz" "$backdrop" 1 "Template\\hostile\\$t.puzz:0:0"
  done
  # A sparse level of 2 GB with a count that its size would back: refused by the record cap
  # without reading it record by record.
  level_file "$p/sparse.puz" "$backdrop" 8000000
  truncate -s 2G "$p/sparse.puz"
  # The same type with a walkable speed plays: the cases above fail for their damage alone.
  level_file "$folder/Puzzle/good.puz" "$backdrop" 1 "Template\\hostile\\good.puzz:0:0"
  printf 'wait 3\ndump\nquit\n' > "$work/script.txt"
  run_game --data "$folder" --script "$work/script.txt" "$folder/Puzzle/good.puz"
  expect_clean_exit
  check <<'PY' || fail "the good level did not play: $(cat "$work/out")"
assert dumps[-1]["game"]["problem"] == "" and dumps[-1]["level"] is not None, dumps[-1]
PY
  for file in "$p"/*.puz; do
    expect_puzzle_problem damaged "$file"
  done
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "hostile $case_name passed"

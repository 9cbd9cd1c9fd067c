#!/usr/bin/env bash
# End-to-end runs of what an unlucky or hostile user does with the game's files, each on a copy of
# the game folder: nothing is lost, nothing outside the game's folders is touched.
# Usage: misuse.sh CASE path/to/tidewick path/to/launcher [game-data-folder sanitized]
#   named_save       the creator saves "01_SHEEP_SUPPER": the first press warns and leaves the shipped
#                    01_sheep_supper.puz as it was, the second press replaces it
#   backslash_names  names with backslashes and parent steps typed into the save dialog: nothing
#                    outside the puzzle folder changes
#   launcher_files   the launcher's closing window with hostile Language values and pipes in the
#                    place of settings.ini and the string table, under strace and a time limit:
#                    nothing outside the game's folders and the system is opened, the window shows
#   stale_cache      a game folder that cannot be written holding a stale Puzzle/cache.tmp: the
#                    creator's "try it" plays the puzzle being made, not the stale one
#   escaped_name     a player named with the font's escapes in profile.dat: the dump shows the name
#                    as stored, the main menu draws it as plain text (golden image)
#   huge_replies     a loopback server answering 16 MiB of "a,1," to the download list and to the
#                    online high scores: each page shows what it keeps, the game stays below 200 MB
set -euo pipefail
case_name=$1
game=$2
launcher=${3:-}
data=${4:-$(dirname "$game")}
sanitized=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$data/Font" ] || { echo "skipped: no game data folder at $data"; exit 77; }
source "$here/lib.sh"
make_game_folder
# Writes must stay in the copy: no folder of it may be a link into the built one.
[ -z "$(find "$folder" -maxdepth 1 -type l -xtype d)" ] || fail "the copy links whole folders of $data"

# Runs the game on a script from standard input with the given options; dumps go to $work/out.
run() {
  cat > "$work/script.txt"
  timeout -k 5 300 "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" \
    || fail "the script failed"
}

# Types a name into the creator's save dialog and presses save once.
save_once() {
  echo "clickbutton bkeditor but 1"
  echo "wait 3"
  echo "clickbutton sld file 2"
  echo "type $1"
  echo "wait 2"
  echo "clickbutton sld save"
  echo "wait 3"
  echo "dump"
}

# Everything below the case's folder but the puzzle folder, the files the game keeps (keys, profiles)
# and the settings and data homes, with each file's link target or checksum.
snapshot() {
  (cd "$work" && find . -path ./game/Puzzle -prune -o -path ./config -prune -o -path ./data -prune \
     -o -path ./out -prune -o -path ./script.txt -prune -o -path ./game/keys.dat -prune \
     -o -path './game/profile.dat*' -prune -o -print | sort | while read -r path; do
       if [ -L "$path" ]; then echo "$path -> $(readlink "$path")"
       elif [ -f "$path" ]; then echo "$path $(md5sum < "$path")"
       else echo "$path"; fi
     done)
}

shipped=Puzzle/01_sheep_supper.puz

case $case_name in
named_save)
  [ -f "$folder/$shipped" ] || { echo "skipped: no $shipped"; exit 77; }
  { echo "wait 30"; add_fox_grain_hen; save_once 01_SHEEP_SUPPER; echo "clickbutton sld cancel"; echo "wait 3"; } \
    | run --creator
  check "$work/out" <<'PY'
warned = dumps[-1]
assert warned["modal"] == "sld" and warned["filedialog"]["warning"], warned
PY
  [ -L "$folder/$shipped" ] && cmp -s "$folder/$shipped" "$data/$shipped" \
    || fail "one press changed the shipped $shipped"
  rm -rf "$XDG_CONFIG_HOME" # the creator's tour is offered again
  { echo "wait 30"; add_fox_grain_hen; save_once 01_SHEEP_SUPPER; echo "clickbutton sld save"; echo "wait 3"
    echo "dump"; } | run --creator
  check "$work/out" <<'PY'
saved = dumps[-1]
assert saved["modal"] is None and saved["game"]["path"].lower().endswith("/puzzle/01_sheep_supper.puz"), saved["game"]
PY
  [ ! -L "$folder/$shipped" ] && ! cmp -s "$folder/$shipped" "$data/$shipped" \
    || fail "the second press did not replace $shipped"
  [ "$(find "$folder/Puzzle" -maxdepth 1 -iname '01_sheep_supper.puz' | wc -l)" -eq 1 ] \
    || fail "a second file of the same name was made"
  ;;
backslash_names)
  before=$(snapshot)
  {
    echo "wait 30"
    add_fox_grain_hen
    # A backslash cannot be typed, so these become plain names and are saved in the puzzle folder.
    for name in 'x.puz\..\..\eng.lang' '..\..\..\escaped' 'sub\keep'; do
      save_once "$name"
    done
    # A parent step alone is refused with the dialog's message.
    save_once '..'
    echo "clickbutton sld cancel"
    echo "wait 3"
  } | run --creator
  after=$(snapshot)
  [ "$before" = "$after" ] || fail "files outside the puzzle folder changed: $(diff <(echo "$before") <(echo "$after"))"
  ! find "$folder/Puzzle" -mindepth 1 -newer "$work/script.txt" -type d | grep -q . \
    || fail "a folder was made in the puzzle folder"
  check "$work/out" <<'PY'
*saved, refused = dumps
for dump in saved:
    assert dump["modal"] is None and "/Puzzle/" in dump["game"]["path"] and "\\" not in dump["game"]["path"], dump["game"]
assert refused["modal"] == "sld" and refused["filedialog"]["warning"], refused
PY
  ;;
launcher_files)
  [ -n "$launcher" ] && [ -x "$launcher" ] || { echo "skipped: no launcher"; exit 77; }
  cp "$launcher" "$folder/launcher"
  settings=$XDG_CONFIG_HOME/tidewick/settings.ini
  mkdir -p "$(dirname "$settings")"
  trace=()
  [ -z "$sanitized" ] && command -v strace > /dev/null && trace=(strace -f -qq -e trace=open,openat -o "$work/trace")
  for variant in passwd zero parent fifo_settings fifo_table; do
    rm -f "$settings" "$work/trace"
    [ -p "$folder/eng.lang" ] && { rm -f "$folder/eng.lang"; cp -s "$data/eng.lang" "$folder/eng.lang"; }
    case $variant in
      passwd) printf 'Language=string:../../../../../../../../etc/passwd\n' > "$settings" ;;
      zero) printf 'Language=string:/dev/zero\n' > "$settings" ;;
      parent) printf 'Language=string:..\\..\\eng.lang\n' > "$settings" ;;
      fifo_settings) mkfifo "$settings" ;;
      fifo_table) printf 'Language=string:eng.lang\n' > "$settings"; rm -f "$folder/eng.lang"; mkfifo "$folder/eng.lang" ;;
    esac
    set +e
    # The sanitizer's shadow memory needs more address space than the limit allows.
    limit=1000000
    [ -z "$sanitized" ] || limit=unlimited
    (ulimit -v "$limit"; timeout -k 5 60 "${trace[@]}" "$folder/launcher" -end --headless) > "$work/out" 2> "$work/err"
    code=$?
    set -e
    [ "$code" -ne 124 ] && [ "$code" -ne 137 ] || fail "$variant: the launcher did not end in time"
    [ "$code" -eq 0 ] || fail "$variant: exit $code: $(tail -n 3 "$work/err")"
    grep -q '^tick 0' "$work/out" || fail "$variant: the window did not show: $(head -c 300 "$work/out")"
    if [ -f "$work/trace" ]; then
      bad=$(grep -E 'etc/passwd|/dev/zero' "$work/trace" | grep -v ENOENT || true)
      [ -z "$bad" ] || fail "$variant: opened $bad"
    fi
  done
  ;;
stale_cache)
  # A stale cache with one unit on the first dock; the creator then makes three.
  backdrop=$(cd "$data/Background" && ls doc2_bot1* | sort | head -n 1)
  rm -f "$folder/Puzzle/cache.tmp"
  python3 "$here/game_files.py" level "$folder/Puzzle/cache.tmp" "Background\\$backdrop" 1 'Template\Cat.puzz:0:0'
  chmod -R a-w "$folder"
  as=()
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv > /dev/null && id nobody > /dev/null 2>&1 || { echo "skipped: root without setpriv or nobody"; exit 77; }
    chmod 755 "$work"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    chown -R nobody "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  { echo "wait 30"; add_fox_grain_hen; echo "clickbutton bkeditor but 4"; echo "wait 120"; echo "dump"; } \
    > "$work/script.txt"
  chmod 644 "$work/script.txt"
  timeout -k 5 300 "${as[@]}" "$game" --headless --data "$folder" --script "$work/script.txt" --creator > "$work/out" \
    || fail "the script failed"
  check "$work/out" <<'PY'
testing = dumps[-1]
assert testing["game"]["mode"] == 4 and testing["game"]["path"] == "Puzzle\\cache.tmp", testing["game"]
assert testing["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], testing["level"]
PY
  ;;
escaped_name)
  python3 "$here/game_files.py" profiles "$folder/profile.dat" 'Jo\s9xe\s3e38xZ 0 0' 0
  printf 'wait 20\nclick 512 400\nwait 30\nclick 512 400\nwait 40\ndump\nscreenshot %s\n' "$work/main.png" | run
  check "$work/out" <<'PY'
shown = dumps[-1]
assert shown["pages"] == ["main"] and shown["profile"]["name"] == "Jo\\s9xe\\s3e38xZ", shown
PY
  compare_golden "$work/main.png" main_menu_plain_name
  ;;
huge_replies)
  # A hostile exchange answers every request with 16 MiB of "a,1,": the download browser's list
  # and the online high scores show what they keep (20 entries, ten rows a column), no crash, and
  # the game's peak resident memory stays below 200 MB (the sanitizer's build only checks the pages).
  python3 "$here/game_files.py" repeated_reply "$work/reply" $((16 << 20))
  start_stand_in "$here/list_server.py" always "$work/reply" "$work/port"
  point_game_at "$port"
  python3 "$here/game_files.py" profiles "$folder/profile.dat" 'Ann 120 40' 0
  limit=1024 bound=$((200 * 1024))
  [ -z "$sanitized" ] || limit=none
  printf '%-7s %s\n' reply 'peak RSS'
  for reply in list scores; do
    case $reply in
      list) steps='showpage 1\nwait 40\nclickbutton main but 5\nwait 60\nclickbutton dl options 1\nwait 2\nclickbutton dl dl 1' ;;
      scores) steps='showpage 16\nwait 3\nclickbutton highscores but 2\nwait 1' ;;
    esac
    { printf "wait 10\n$steps\n"; dumps_ms 30 100; } > "$work/script.txt"
    python3 "$here/peak_memory.py" "$limit" "$work/peak" timeout -k 5 300 "$game" --headless --data "$folder" \
      --script "$work/script.txt" --draw-every 1000 > "$work/out" || fail "$reply: the game failed"
    expect_no_error_log "$reply"
    REPLY=$reply check "$work/out" <<'PY'
import os
if os.environ["REPLY"] == "list":
    shown = first_where(0, lambda d: d.get("browser", {}).get("panels"), "the list")
    assert shown["browser"]["entries"] == 20, shown["browser"]
    assert [(p["id"], p["lines"][1]) for p in shown["browser"]["panels"]] == [(0, "1")] * 20, shown["browser"]
    assert dumps[-1]["pages"] == ["dl"] and dumps[-1]["browser"] == shown["browser"], dumps[-1]
else:
    shown = first_where(0, lambda d: d["highscores"]["requests"] == [-1, -1], "both tables")
    for column in ("classic", "combo"):
        assert score_rows(shown, column) == [("a", "1", False)] * 10, score_rows(shown, column)
    assert dumps[-1]["highscores"] == shown["highscores"], dumps[-1]
PY
    peak=$(cat "$work/peak")
    printf '%-7s %d MB\n' "$reply" $((peak / 1024))
    [ -n "$sanitized" ] || [ "$peak" -lt "$bound" ] || fail "$reply: the game's peak resident memory was $((peak / 1024)) MB"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

#!/usr/bin/env bash
# End-to-end runs of the game's letters: typed text and file names outside ASCII.
# Usage: letters.sh CASE path/to/tidewick
#   player_name  "Zoë José" typed (with a character the code page lacks in between, refused) names
#                the new player: the welcome sign shows it (golden image) and profile.dat keeps it
#                in the game's code page
#   file_name    a puzzle saved from the creator as "café" is "café.puz" on disk, listed as such
#                and loaded back; a file named in a script the code page lacks lists with "?" and
#                still opens by its real name
# Each case runs in a fresh game folder: the built data, linked.
set -euo pipefail
case_name=$1
game=$2
data=$(dirname "$game")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
make_game_folder

run() {
  cat > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" || fail "the script failed"
}

case $case_name in
player_name)
  run <<EOF
wait 20
click 512 400
wait 30
click 512 400
wait 40
type Zoë日 José
wait 2
dump
clickbutton sld but
wait 5
dump
screenshot $work/main.png
quit
EOF
  check "$work/out" <<'PY'
typed, made = dumps
assert typed["modal"] == "sld", typed
assert made["profile"] == {"name": "Zoë José", "index": 0, "count": 1}, made["profile"]
PY
  # The name is kept in the code page: one byte a letter (read back as Latin-1, UTF-8 would show
  # as "ZoÃ« JosÃ©").
  check "$work/out" <<'PY'
names, _, current = profiles()
assert names == ["Zoë José"] and current == 0, names
PY
  compare_golden "$work/main.png" letters_welcome
  ;;
file_name)
  {
    echo "wait 30"
    add_fox_grain_hen
    echo "clickbutton bkeditor but 1"
    echo "wait 3"
    echo "clickbutton sld file 2"
    echo "type café"
    echo "wait 2"
    echo "dump"
    echo "clickbutton sld save"
    echo "wait 3"
    echo "dump"
  } | run --creator
  check "$work/out" <<'PY'
typed, saved = dumps
assert typed["filedialog"]["name"] == "café", typed["filedialog"]
assert saved["modal"] is None, saved
PY
  [ -f "$folder/Puzzle/café.puz" ] || fail "café.puz is not on disk under its UTF-8 name: $(ls "$folder/Puzzle" | tr '\n' ' ')"
  [ ! -e "$folder/Puzzle/caf.puz" ] || fail "the accent was dropped"
  # A name the code page cannot show: listed with "?", opened by its real bytes.
  cp "$folder/Puzzle/café.puz" "$folder/Puzzle/日本.puz"
  for name in "café.puz" "??.puz"; do
    {
      echo "wait 30"
      echo "clickbutton bkeditor but 2"
      echo "wait 3"
      echo "dump"
      echo "clickitem sld file $name"
      echo "wait 2"
      echo "clickbutton sld load"
      echo "wait 10"
      echo "dump"
    } | run --creator
    NAME=$name check "$work/out" <<'PY'
import os
name = os.environ["NAME"]
dialog, loaded = dumps
assert "café.puz" in dialog["filedialog"]["entries"] and "??.puz" in dialog["filedialog"]["entries"], dialog["filedialog"]
assert loaded["modal"] is None, loaded
assert loaded["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], (name, loaded["level"])
PY
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac

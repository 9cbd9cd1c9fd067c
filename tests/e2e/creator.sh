#!/usr/bin/env bash
# End-to-end runs of the puzzle creator, started with --creator, driven by scripts.
# Usage: creator.sh CASE path/to/tidewick path/to/solve
#   build_and_play  a puzzle built from nothing (three units on the first dock), saved through the
#                   file dialog (the ending added, overwriting on the second press), loaded back,
#                   test-played and won with the solver's moves, then back in the creator with the
#                   same puzzle; golden images of the creator with units and of the file dialog
#   hostile_load    a crossword ".puz", a truncated level and one naming type files outside the
#                   game folder: each load ends in its message and the creator keeps working (a
#                   double click then takes a unit off its dock)
#   backdrop        the backdrop editor (--backdrop-editor) in a game folder that cannot be written:
#                   decorations created, dragged, mirrored, scaled, re-ordered and deleted, the
#                   backdrop saved into the data folder, a damaged one refused with a message, then
#                   chosen in the creator, where a damaged test backdrop is refused with the editor's
#                   message and a puzzle on the data folder's backdrop gets the solver's verdict;
#                   golden images of the editor and of the creator on it
#   six_docks       a puzzle on six docks judged solvable, then a unit more on dock 5 makes it
#                   unsolvable: the verdict goes at once and the next save says so
# Each case runs in a fresh game folder: the built data, linked.
set -euo pipefail
case_name=$1
game=$2
solve=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

# Runs the creator on a script from standard input; the dumps go to $work/out.
run() { run_script --creator "$@"; }

save_as() {
  echo "clickbutton bkeditor but 1"
  echo "wait 3"
  echo "clickbutton sld file 2"
  echo "type $1"
  echo "wait 2"
  echo "dump"
  echo "clickbutton sld save"
  echo "wait 3"
  echo "dump"
}

# Runs the game on a script from standard input in a game folder nobody may write in, so that
# the game keeps what it writes in the data folder. Root writes everywhere, so as root the game
# runs as the unprivileged user "nobody" instead.
run_read_only() {
  cat > "$work/script.txt"
  chmod -R a-w "$folder"
  mkdir -p "$work/shots"
  local as=()
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv > /dev/null || { echo "skipped: running as root without setpriv" >&2; exit 77; }
    id nobody > /dev/null 2>&1 || { echo "skipped: running as root without a user nobody" >&2; exit 77; }
    chmod 755 "$work"
    chmod 644 "$work/script.txt"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/shots"
    chown -R nobody "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$work/shots"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as[@]}" "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" \
    || fail "the script failed"
}

case $case_name in
build_and_play)
  {
    echo "wait 30"
    add_fox_grain_hen
    echo "dump"
    echo "screenshot $work/creator.png"
    save_as mine
    echo "wait 300" # the verdict settles, so that the next picture does not depend on timing
    # The same name again: the first press warns, the second replaces.
    save_as mine
    echo "screenshot $work/dialog.png"
    echo "clickbutton sld save"
    echo "wait 3"
    echo "dump"
    echo "wait 300" # the solver runs beside the game
    echo "dump"
    echo "click 480 640" # the second template row (Mouse): a unit more on the dock
    echo "wait 2"
    echo "dump"
  } | run
  check "$work/out" <<'PY'
placed, typed, saved, typed2, warned, replaced, judged, edited = dumps
assert placed["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], placed["level"]
assert placed["creator"]["templates"] >= 11 and placed["creator"]["dock"] == 0, placed["creator"]
assert typed["modal"] == "sld" and typed["filedialog"]["save"] and typed["filedialog"]["name"] == "mine", typed
assert saved["modal"] is None and saved["game"]["path"].endswith("/Puzzle/mine.puz"), saved["game"]
assert warned["modal"] == "sld" and warned["filedialog"]["warning"], warned
assert "mine.puz" in warned["filedialog"]["entries"], warned["filedialog"]
assert replaced["modal"] is None, replaced
assert judged["creator"]["verdict"].startswith("Solvable in "), judged["creator"]
open(sys.argv[1] + ".verdict", "w").write(judged["creator"]["verdict"])
# An edit makes the verdict one about another puzzle: it goes.
assert edited["level"]["docks"][0] != judged["level"]["docks"][0], edited["level"]
assert edited["creator"]["verdict"] == "", edited["creator"]
PY
  expected=$("$solve" --data "$folder" "$folder/Puzzle/mine.puz" 2>/dev/null | head -1)
  case $expected in
  "crossings 1") want="Solvable in 1 crossing" ;;
  crossings*) want="Solvable in ${expected#crossings } crossings" ;;
  *) fail "tools/solve says: $expected" ;;
  esac
  [ "$(cat "$work/out.verdict")" = "$want" ] || fail "the creator says '$(cat "$work/out.verdict")', tools/solve '$expected'"
  [ -f "$folder/Puzzle/mine.puz" ] || fail "mine.puz was not written"
  compare_golden "$work/creator.png" creator_units
  compare_golden "$work/dialog.png" creator_file_dialog

  # The saved file, loaded back into an empty creator, then test-played and won.
  solution=$(solver_moves "$folder/Puzzle/mine.puz" 3000)
  echo "$solution" | grep -q '^sail$' || fail "the solver found no solution for the saved puzzle"
  {
    echo "wait 30" # the tour was offered once, in the first run
    echo "clickbutton bkeditor but 2"
    echo "wait 3"
    echo "dump"
    echo "clickitem sld file mine.puz"
    echo "wait 2"
    echo "clickbutton sld load"
    echo "wait 10"
    echo "dump"
    echo "clickbutton bkeditor but 4" # try it
    echo "wait 120"
    echo "dump"
    echo "$solution"
    echo "wait 30"
    echo "dump"
    echo "clickbutton standard but 4" # back to the creator
    echo "wait 120"
    echo "dump"
  } | run
  check "$work/out" <<'PY'
dialog, loaded, testing, won, back = dumps
assert dialog["filedialog"]["save"] is False and "mine.puz" in dialog["filedialog"]["entries"], dialog
assert loaded["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], loaded["level"]
assert loaded["game"]["path"].endswith("/Puzzle/mine.puz"), loaded["game"]
assert testing["game"]["mode"] == 4 and testing["game"]["path"] == "Puzzle\\cache.tmp", testing["game"]
assert won["level"]["won"], won["level"]
assert back["game"]["mode"] == 3 and "creator" in back, back
assert back["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], back["level"]
PY
  ;;
hostile_load)
  printf 'not a puzzle at all' > "$folder/Puzzle/crossword.puz"
  head -c 300 "$folder/Puzzle/01_sheep_supper.puz" > "$folder/Puzzle/truncated.puz"
  python3 "$here/game_files.py" level "$folder/Puzzle/outside.puz" 'Background\doc2_bot1_meadow.bkf' 1 \
    '../../../etc/passwd:0:0'
  {
    echo "wait 30"
    add_fox_grain_hen
    for name in crossword.puz truncated.puz outside.puz; do
      echo "clickbutton bkeditor but 2"
      echo "wait 3"
      echo "clickitem sld file $name"
      echo "wait 2"
      echo "clickbutton sld load"
      echo "wait 5"
      echo "dump"
      echo "clickbutton sld but" # the message's button
      echo "wait 5"
    done
    echo "dump"
    echo "dblclick 292 432" # on the fox: a double click takes a unit off its dock
    echo "wait 3"
    echo "dump"
  } | run
  check "$work/out" <<'PY'
*told, after, removed = dumps
for dump in told:
    assert dump["modal"] == "sld" and "filedialog" not in dump, dump
    assert dump["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], dump["level"]
assert after["modal"] is None and after["game"]["mode"] == 3 and "creator" in after, after
assert after["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], after["level"]
assert removed["level"]["docks"][0][:3] == [None, "Grain", "Hen"], removed["level"]
PY
  ;;
backdrop)
  {
    echo "wait 30"
    echo "dump"
    # An oak, created in the middle of the view, picked up, carried, mirrored and scaled.
    echo "clickitem bkeditor file oak_autumn.obj"
    echo "clickbutton bkeditor create"
    echo "wait 3"
    echo "dump"
    echo "click 512 295"
    echo "wait 2"
    echo "move 700 260"
    echo "wait 3"
    echo "key 37" # left arrow: mirrored
    for _ in $(seq 120); do echo "key 40"; done # down arrow: smaller, down to the floor
    echo "wait 2"
    echo "dump"
    for _ in $(seq 125); do echo "key 38"; done # up arrow: 1.3 times the picture
    echo "key 34" # page down: one step to the back
    echo "wait 2"
    echo "dump"
    echo "click 700 260" # put down
    echo "wait 2"
    # A click above the picture area picks up nothing; Delete with nothing held deletes nothing.
    echo "click 700 30"
    echo "key 46"
    echo "wait 2"
    echo "dump"
    # A bush created, picked up and deleted.
    echo "clickitem bkeditor file bush_autumn.obj"
    echo "clickbutton bkeditor create"
    echo "wait 3"
    echo "click 512 295"
    echo "wait 2"
    echo "key 46"
    echo "wait 2"
    echo "dump"
    echo "clickbutton bkeditor puzzel" # next layout
    echo "wait 2"
    echo "clickbutton bkeditor save"
    echo "wait 3"
    echo "dump"
    echo "clickbutton sld file 2" # the name box
    echo "type test_oak"
    echo "clickbutton sld save"
    echo "wait 3"
    echo "move 600 700"
    echo "wait 2"
    echo "dump"
    echo "screenshot $work/shots/editor.png"
  } | run_read_only --backdrop-editor
  check "$work/out" <<'PY'
start, created, small, back, put, deleted, dialog, saved = dumps
n = len(start["bkeditor"]["decorations"])
assert start["game"]["mode"] == 2 and start["bkeditor"]["held"] == -1 and start["bkeditor"]["objects"] > 10, start
oak = created["bkeditor"]["decorations"][-1]
assert len(created["bkeditor"]["decorations"]) == n + 1 and oak["path"] == "Template\\oak_autumn.obj", created
assert oak["y"] > 40 and oak["y"] < 300 and oak["scale"] == 1 and oak["facing"] == 1, oak
held = small["bkeditor"]
assert held["held"] == n, held
moved = held["decorations"][n]
assert moved["facing"] == -1 and abs(moved["scale"] - 0.05) < 1e-6, moved
assert moved["x"] != oak["x"] and moved["y"] != oak["y"], (oak, moved)
assert back["bkeditor"]["held"] == n - 1 and back["bkeditor"]["decorations"][n - 1]["path"] == oak["path"], back
assert abs(back["bkeditor"]["decorations"][n - 1]["scale"] - 1.3) < 1e-3, back["bkeditor"]["decorations"][n - 1]
assert put["bkeditor"]["held"] == -1 and len(put["bkeditor"]["decorations"]) == n + 1, put["bkeditor"]["held"]
assert len(deleted["bkeditor"]["decorations"]) == n + 1 and deleted["bkeditor"]["held"] == -1, deleted
assert not any(d["path"].endswith("bush_autumn.obj") for d in deleted["bkeditor"]["decorations"]), deleted
assert dialog["modal"] == "sld" and dialog["filedialog"]["save"], dialog
assert dialog["filedialog"]["folder"].endswith("/Background"), dialog["filedialog"]
assert "/game/" not in dialog["filedialog"]["folder"] + "/", dialog["filedialog"]
assert saved["modal"] is None and saved["bkeditor"]["file"] == "test_oak.bkf", saved["bkeditor"]["file"]
assert saved["bkeditor"]["layout"] == (start["bkeditor"]["layout"] + 1) % 9, saved["bkeditor"]["layout"]
PY
  [ ! -e "$folder/Background/test_oak.bkf" ] || fail "the backdrop was written into the read-only game folder"
  saved=$(find "$XDG_DATA_HOME" -name test_oak.bkf)
  [ -n "$saved" ] || fail "test_oak.bkf is not in the data folder"
  compare_golden "$work/shots/editor.png" backdrop_editor
  # A damaged backdrop next to it is refused with a message; the editor keeps its backdrop.
  head -c 100 "$saved" > "$(dirname "$saved")/broken.bkf"
  chmod a+r "$(dirname "$saved")/broken.bkf"
  {
    echo "wait 30"
    echo "clickbutton bkeditor load"
    echo "wait 3"
    echo "clickitem sld file broken.bkf"
    echo "clickbutton sld load"
    echo "wait 3"
    echo "dump"
    echo "clickbutton sld but"
    echo "wait 3"
    echo "clickbutton bkeditor load"
    echo "wait 3"
    echo "clickitem sld file test_oak.bkf"
    echo "clickbutton sld load"
    echo "wait 3"
    echo "dump"
  } | run_read_only --backdrop-editor
  check "$work/out" <<'PY'
told, loaded = dumps
assert told["modal"] == "sld" and "filedialog" not in told and told["bkeditor"]["file"] == "", told
assert loaded["modal"] is None and loaded["bkeditor"]["file"] == "test_oak.bkf", loaded
assert any(d["path"].endswith("oak_autumn.obj") and d["facing"] == -1 for d in loaded["bkeditor"]["decorations"]), loaded
PY
  # The creator offers the saved backdrop after the backdrops of the chosen numbers, and a damaged
  # test backdrop after it.
  head -c 100 "$saved" > "$(dirname "$saved")/test_worn.bkf"
  chmod a+r "$(dirname "$saved")/test_worn.bkf"
  {
    echo "wait 30"
    echo "clickbutton sld but 2" # no tour, thanks
    echo "wait 3"
    echo "dump"
  } | run_read_only --creator
  oak=$(check "$work/out" <<'PY'
backdrops = dumps[0]["creator"]["backdrops"]
print(len(backdrops) - 2)
assert backdrops[-2:] == ["Background\\test_oak.bkf", "Background\\test_worn.bkf"], dumps[0]["creator"]
PY
  ) || fail "the creator does not offer test_oak.bkf and test_worn.bkf"
  # test_oak chosen; one step on, test_worn is refused and leaves the choices; three units on
  # test_oak, saved (into the data folder), get the solver's verdict.
  {
    echo "wait 30"
    for _ in $(seq "$oak"); do echo "click 900 660"; echo "wait 3"; done
    echo "wait 20"
    echo "dump"
    echo "screenshot $work/shots/creator_backdrop.png"
    echo "click 900 660"
    echo "wait 3"
    echo "dump"
    echo "clickbutton sld but"
    echo "wait 3"
    echo "dump"
    scroll_down 6
    echo "click 480 590" # Fox
    echo "wait 2"
    echo "click 480 690" # Grain
    echo "wait 2"
    scroll_down 4
    echo "click 480 590" # Hen
    echo "wait 2"
    save_as oak_puzzle
    echo "wait 300"
    echo "dump"
  } | run_read_only --creator
  check "$work/out" <<'PY'
shown, told, after, typed, saved, judged = dumps
oak = "Background\\test_oak.bkf"
assert shown["creator"]["backdrop"] == oak, shown["creator"]
assert told["modal"] == "sld" and "filedialog" not in told and told["creator"]["backdrop"] == oak, told
assert "Background\\test_worn.bkf" not in told["creator"]["backdrops"], told["creator"]
assert after["modal"] is None and after["creator"]["backdrop"] == oak, after
assert saved["modal"] is None and "/game/" not in saved["game"]["path"], saved["game"]
assert judged["level"]["docks"][0][:3] == ["Fox", "Grain", "Hen"], judged["level"]
assert judged["creator"]["verdict"].startswith("Solvable in "), judged["creator"]
open(sys.argv[1] + ".verdict", "w").write(judged["creator"]["verdict"] + "\n" + saved["game"]["path"])
PY
  compare_golden "$work/shots/creator_backdrop.png" creator_test_backdrop
  user_data=$(dirname "$(dirname "$saved")")
  puzzle=$(tail -n 1 "$work/out.verdict")
  expected=$("$solve" --data "$folder" --user-data "$user_data" "$puzzle" 2>/dev/null | head -1)
  [ "$(head -n 1 "$work/out.verdict")" = "Solvable in ${expected#crossings } crossings" ] \
    || fail "the creator says '$(head -n 1 "$work/out.verdict")', tools/solve '$expected'"
  ;;
six_docks)
  # Hay on the first dock and nine on the last (ten places a dock): solvable. One more on dock 5
  # makes eleven units for the last dock's ten places: no longer solvable, and the verdict of the
  # puzzle before must not stay.
  hay() { scroll_down 9; for _ in $(seq "$1"); do echo "click 480 590"; echo "wait 2"; done; }
  {
    echo "wait 30"
    echo "clickbutton sld but 2" # no tour, thanks
    echo "wait 3"
    for _ in 1 2; do echo "click 930 591"; echo "wait 3"; done # four lands: six docks
    hay 1
    for _ in 1 2 3; do echo "clickbutton bkeditor but 8"; echo "wait 3"; done # next dock: 1, 3, 5
    for _ in $(seq 9); do echo "click 480 590"; echo "wait 2"; done
    save_as six
    echo "wait 300"
    echo "dump"
    echo "click 480 590" # the tenth on dock 5
    echo "wait 2"
    echo "dump"
    save_as six
    echo "clickbutton sld save" # the second press replaces
    echo "wait 300"
    echo "dump"
  } | run
  check "$work/out" <<'PY'
typed, saved, judged, edited, typed2, warned, rejudged = dumps
level = judged["level"]
assert len(level["docks"]) == 6 and judged["creator"]["dock"] == 5, (judged["creator"], level)
hay = lambda d, k: [u for u in d["level"]["docks"][k] if u]
assert hay(judged, 0) == ["Hay"] and hay(judged, 5) == ["Hay"] * 9, level["docks"]
assert judged["creator"]["verdict"].startswith("Solvable in "), judged["creator"]
assert hay(edited, 5) == ["Hay"] * 10 and edited["creator"]["verdict"] == "", edited["creator"]
assert warned["filedialog"]["warning"], warned
assert rejudged["modal"] is None and rejudged["creator"]["verdict"] == "Not solvable yet", rejudged["creator"]
PY
  [ "$("$solve" --data "$folder" "$folder/Puzzle/six.puz" 2>/dev/null | head -1)" = unsolvable ] \
    || fail "tools/solve says: $("$solve" --data "$folder" "$folder/Puzzle/six.puz" 2>&1 | head -3)"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

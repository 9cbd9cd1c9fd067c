#!/usr/bin/env bash
# End-to-end play of whole puzzles given on the command line, driven by scripts that click units,
# seats and buttons by name. Usage: play.sh CASE path/to/tidewick path/to/solve [NAME]
#   whole_game   lose by an eating, restart, win with the solver's moves, leave with a click;
#                golden images of the level during a crossing and at the win
#   solver       the solver's solution turned line by line into a script wins
#   real_window  the whole game in a real window under Xvfb
#   bad_puzzles  missing, damaged, crossword and unsafe puzzle files: a message, then the menus
#   shipped      one puzzle of the game folder's Puzzle/ (NAME.puz, the fourth argument) won
#                with the solver's moves (skipped, exit 77, when the game folder lacks it)
#   undo         a loss taken back with the loss message's Undo; every move of the solver's
#                solution undone back to the start and redone (script commands, keys and the
#                level page's buttons), then the win: the same level as playing straight; the
#                level page with undo and redo enabled against its golden image
#   queued_click a click on a unit while another walks to its seat is carried out next
#                (15_long_voyage.puz of the game folder; skipped, exit 77, without it)
# Each case runs in a fresh game folder: the built data, linked, plus a small puzzle world.
set -euo pipefail
case_name=$1
game=$2
solve=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder
# The shipped puzzles play on the shipped world; every other case on the fixture's.
case $case_name in shipped|queued_click) ;; *) python3 "$here/play_fixture.py" "$folder" ;; esac


# The solver's moves for puzzle $2 (default the fixture's river) as script commands, each waiting
# at most $1 frames for the level to come to rest.
moves() { solver_moves "${2:-Puzzle\river.puz}" "$1"; }

# The script of the whole game. $1: bound of waitidle; $2: non-empty to take screenshots.
whole_script() {
  local bound=$1 shots=${2:-}
  {
    echo "wait 3"
    echo "dump"
    # Lose: the wolf goes alone, the goat eats the cabbage behind it.
    echo "clickunit 0 0"
    echo "waitidle $bound"
    echo "dump"
    echo "sail"
    for _ in $(seq 60); do echo "wait 4"; echo "dump"; done
    echo "waitidle $bound"
    echo "dump"
    # A click after a loss leaves the game where it is.
    echo "click 512 300"
    echo "wait 5"
    echo "dump"
    # Again, without briefing; then the solver's moves.
    echo "clickbutton standard but 3"
    echo "wait 3"
    echo "dump"
    moves "$bound" | awk -v shots="$shots" -v crossing="$work/crossing.png" '
      { print }
      /^sail$/ && !done { if (shots != "") { print "wait 40"; print "screenshot " crossing } ; done = 1 }
      /^walk$/ { walked = 1 }
      /^waitidle/ && walked == 1 { print "dump"; walked = 2 }'
    echo "dump"
    echo "wait 60"
    echo "dump"
    [ -n "$shots" ] && echo "screenshot $work/won.png"
    # The end text is clicked away: back to the menus.
    echo "click 512 300"
    echo "wait 90"
    echo "dump"
    echo "quit"
  }
}

whole_checks() {
  check "$work/out" <<'PY'
start = dumps[0]
assert start["mode"] == 2 and start["pages"] == ["standard", "ingame"], start
level = start["level"]
assert level["state"] == 0 and level["dock"] == 0 and level["layout"] == 0, level
assert level["docks"][0][:3] == ["wolf", "goat", "cabbage"], level["docks"]
boarded = dumps[1]["level"]
assert boarded["seats"] == ["wolf", None] and boarded["docks"][0][:3] == [None, "goat", "cabbage"], boarded
# The eating plays out with the smoke while the boat is away.
fight = [d for d in dumps[2:62] if d["level"]["state"] == 11]
assert fight and any(d["level"]["smoke"] for d in fight), [d["level"]["state"] for d in dumps[2:62]]
lost = dumps[62]["level"]
assert lost["lost"] and not lost["won"] and lost["state"] == 19, lost
assert "cabbage" not in lost["docks"][0] and "goat" in lost["docks"][0] and lost["dock"] == 1, lost
assert dumps[62]["game"]["phase"] == 2
after_click = dumps[63]
assert after_click["mode"] == 2 and after_click["game"]["phase"] == 2 and after_click["level"]["lost"], after_click
restarted = dumps[64]
assert restarted["level"]["state"] == 0 and restarted["level"]["docks"][0][:3] == ["wolf", "goat", "cabbage"]
assert restarted["game"]["phase"] == 0 and restarted["pages"] == ["standard", "ingame"], restarted
# Over the island: the units of dock 1 stand at the far end of dock 2, places 9 down.
walked = dumps[65]["level"]
assert walked["dock"] == 2 and walked["docks"][1] == [None] * 10, walked
assert sorted(u for u in walked["docks"][2][7:] if u) == ["cabbage", "goat", "wolf"], walked["docks"]
won, shown = dumps[66], dumps[67]
assert won["level"]["won"] and won["level"]["state"] == 18, won
assert sorted(u for u in won["level"]["docks"][3] if u) == ["cabbage", "goat", "wolf"], won["level"]
assert won["level"]["seats"] == [None, None]
assert shown["mode"] == 2 and shown["level"]["won"] and shown["game"]["phase"] == 2, shown
left = dumps[68]
# Back in the menus on the play menu (window "main").
assert left["mode"] == 1 and left["level"] is None and left["pages"] == ["main"] and left["game"]["phase"] == 3, left
assert len(dumps) == 69, len(dumps)
PY
}

case $case_name in
whole_game)
  whole_script 2000 shots | run_script "\"$folder/Puzzle/river.puz\""
  whole_checks
  expect_no_error_log
  compare_golden "$work/crossing.png" play_crossing
  compare_golden "$work/won.png" play_won
  ;;
solver)
  { echo "wait 2"; moves 2000; echo "dump"; echo "quit"; } | run_script "$folder/Puzzle/river.puz"
  [ "$(grep -c '^clickunit\|^clickseat\|^sail$\|^walk$' "$work/script.txt")" -gt 10 ] || fail "no solution: $(cat "$work/script.txt")"
  check "$work/out" <<'PY'
level = dumps[-1]["level"]
assert level["won"] and level["dock"] == 3, level
PY
  ;;
real_window)
  # The same script with real time: sailing takes as many frames as the machine makes.
  whole_script 200000 > "$work/script.txt"
  xvfb-run -a "$game" --windowed --data "$folder" --script "$work/script.txt" "$folder/Puzzle/river.puz" \
    > "$work/out"
  check "$work/out" <<'PY'
assert dumps[62]["level"]["lost"], dumps[62]["level"]
assert dumps[66]["level"]["won"], dumps[66]["level"]
PY
  ;;
bad_puzzles)
  for kind in missing:nothere damaged:damaged foreign:crossword unsafe:unsafe; do
    problem=${kind%%:*}
    file=$folder/Puzzle/${kind#*:}.puz
    printf 'wait 3\ndump\nclickbutton sld but\nwait 80\ndump\nquit\n' > "$work/script.txt"
    set +e
    "$game" --headless --data "$folder" --script "$work/script.txt" "\"$file\"" > "$work/out" 2> "$work/err"
    code=$?
    set -e
    [ "$code" -eq 0 ] || fail "$problem: exit code $code: $(cat "$work/err")"
    expect_no_error_log "$problem"
    PROBLEM=$problem check "$work/out" <<'PY'
import os
told, after = dumps
assert told["mode"] == 2 and told["modal"] == "sld", told
assert told["game"]["problem"] == os.environ["PROBLEM"] and told["level"] is None, told
assert "standard" not in told["pages"], told
assert after["mode"] == 1 and after["modal"] is None and after["level"] is None, after
PY
  done
  ;;
undo)
  moves 2000 > "$work/moves.txt"
  count=$(grep -vc '^waitidle' "$work/moves.txt")
  [ "$count" -gt 10 ] && grep -q '^walk$' "$work/moves.txt" || fail "no solution with a walk: $(cat "$work/moves.txt")"
  # Playing straight.
  { echo "wait 3"; cat "$work/moves.txt"; echo "dump"; echo "quit"; } | run_script "$folder/Puzzle/river.puz"
  mv "$work/out" "$work/straight"
  # Lose (the wolf goes alone, the goat eats the cabbage), take the loss and the boarding back;
  # then every move but the winning one, all undone, all redone, and the last move.
  head -n $(( 2 * count - 2 )) "$work/moves.txt" > "$work/most.txt"
  tail -n 2 "$work/moves.txt" > "$work/last.txt"
  {
    echo "wait 3"; echo "dump"
    echo "clickunit 0 0"; echo "waitidle 2000"; echo "sail"; echo "waitidle 2000"; echo "wait 2"; echo "dump"
    echo "clickbutton standard but 6"; echo "wait 2"; echo "dump"; echo "screenshot $work/undo_redo.png"
    echo "key CTRL+Z"; echo "wait 2"; echo "dump"
    cat "$work/most.txt"; echo "dump"
    # Taken back by the script's undo, the keys and the buttons in turn; brought again likewise.
    for k in $(seq $(( count - 1 ))); do
      case $(( k % 3 )) in 0) echo "undo" ;; 1) echo "key CTRL+Z" ;; 2) echo "clickbutton standard Undo" ;; esac
      echo "wait 1"
    done; echo "wait 2"; echo "dump"
    for k in $(seq $(( count - 1 ))); do
      case $(( k % 3 )) in 0) echo "redo" ;; 1) echo "key CTRL+SHIFT+Z" ;; 2) echo "clickbutton standard Redo" ;; esac
      echo "wait 1"
    done; echo "dump"
    cat "$work/last.txt"; echo "dump"; echo "quit"
  } | run_script "$folder/Puzzle/river.puz"
  expect_no_error_log
  STRAIGHT=$work/straight MOVES=$count check "$work/out" <<'PY'
import json, os
moves = int(os.environ["MOVES"])
straight = [json.loads(line) for line in open(os.environ["STRAIGHT"]) if line.startswith("{")][-1]["level"]
start, lost, unlost, unboarded, most, undone, redone, final = dumps
played = ("state", "dock", "layout", "crossings", "docks", "seats", "won", "lost")
same = lambda a, b: all(a["level"][k] == b["level"][k] for k in played)
assert start["level"]["undo"] == 0 and start["level"]["redo"] == 0, start["level"]
# The buttons follow the history: none at the start, the loss message's undo after the loss.
assert start["game"]["history"] == {"undo": False, "redo": False, "lossUndo": False}, start["game"]
assert lost["game"]["history"]["lossUndo"], lost["game"]
assert unlost["game"]["history"] == {"undo": True, "redo": True, "lossUndo": False}, unlost["game"]
assert undone["game"]["history"] == {"undo": False, "redo": True, "lossUndo": False}, undone["game"]
assert lost["level"]["lost"] and "cabbage" not in lost["level"]["docks"][0], lost["level"]
assert lost["level"]["undo"] == 2 and lost["game"]["phase"] == 2, lost
# The loss is taken back: the cabbage is there again, play goes on, the clock runs.
u = unlost["level"]
assert u["state"] == 0 and u["dock"] == 0 and u["seats"] == ["wolf", None], u
assert u["docks"][0][:3] == [None, "goat", "cabbage"] and u["undo"] == 1 and u["redo"] == 1, u
assert unlost["game"]["phase"] == 0, unlost["game"]
assert same(unboarded, start) and unboarded["level"]["redo"] == 2, unboarded["level"]
assert most["level"]["undo"] == moves - 1 and most["level"]["redo"] == 0, most["level"]
assert same(undone, start) and undone["level"]["undo"] == 0 and undone["level"]["redo"] == moves - 1, undone["level"]
assert same(redone, most) and redone["level"]["redo"] == 0, (redone["level"], most["level"])
assert final["level"]["won"] and same(final, {"level": straight}), (final["level"], straight)
t0, t1 = start["level"]["time"], final["level"]["time"]
assert t1[0] * 60 + t1[1] > t0[0] * 60 + t0[1], (t0, t1)
PY
  compare_golden "$work/undo_redo.png" level_page_undo_redo
  ;;
queued_click)
  name=15_long_voyage.puz
  [ -f "$data/Puzzle/$name" ] || { echo "skipped: the game folder does not ship $name"; exit 77; }
  printf 'wait 2\ndump\nclickunit 0 0\nwait 10\nclickunit 0 1\nwaitidle 2000\ndump\nquit\n' \
    | run_script "$folder/Puzzle/$name"
  check "$work/out" <<'PY'
start, boarded = dumps
first, second = start["level"]["docks"][0][:2]
assert first and second, start["level"]
level = boarded["level"]
assert level["state"] == 0 and level["seats"][:2] == [first, second], level
assert level["docks"][0][:2] == [None, None] and level["undo"] == 2, level
PY
  ;;
shipped)
  name=${4:?the shipped case needs a puzzle name}.puz
  [ -f "$data/Puzzle/$name" ] || { echo "skipped: the game folder does not ship $name"; exit 77; }
  moves 5000 "Puzzle\\$name" > "$work/moves"
  grep -q '^sail$' "$work/moves" || fail "$name: the solver gave no solution"
  { echo "wait 2"; cat "$work/moves"; echo "dump"; echo "quit"; } | run_script "$folder/Puzzle/$name"
  NAME=$name check "$work/out" <<'PY'
import os
level = dumps[-1]["level"]
assert level and level["won"], (os.environ["NAME"], level)
PY
  echo "won: $name"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

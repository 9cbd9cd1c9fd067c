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
# Each case runs in a fresh game folder: the built data, linked, plus a small puzzle world.
set -euo pipefail
case_name=$1
game=$2
solve=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder
# The shipped puzzles play on the shipped world; every other case on the fixture's.
[ "$case_name" = shipped ] || python3 "$here/play_fixture.py" "$folder"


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

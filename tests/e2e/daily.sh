#!/usr/bin/env bash
# End-to-end run of the daily puzzle: on a fixed today (a Tuesday, so a medium puzzle), a player who
# solved yesterday's and an earlier puzzle (a day skipped between) picks "Daily puzzle" on the play
# menu; the puzzle is drawn up while the menu goes on, is the generator's puzzle of that date, and
# is won with the solver's moves (golden image of the menu while it is drawn up). The result panel shows the time, the crossings against the
# least and a streak of two days (golden image); the profile keeps the day and its time.
# A copy of the game without its tools folder tells the player that no river could be drawn up,
# and stays on the play menu.
# Usage: daily.sh CASE path/to/tidewick path/to/solve path/to/generate   (CASE: play, no_generator)
set -euo pipefail
case_name=$1
game=$2
solve=$3
generate=$4
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

skip_splash='wait 20
click 512 400
wait 30
click 512 400
wait 40'

if [ "$case_name" = no_generator ]; then
  python3 "$here/daily_profile.py" "$folder/profile.dat" Ann
  mkdir "$work/bin"
  cp "$game" "$work/bin/tidewick"
  game=$work/bin/tidewick
  run_script --today 2026-12-15 --draw-every 20 <<EOF
$skip_splash
clickbutton main but
wait 100
clickbutton main but 9
waitidle 200000
wait 2
dump
clickbutton sld but
wait 5
dump
quit
EOF
  expect_no_error_log "no generator"
  check <<'PY'
told, after = dumps
assert told["modal"] == "sld" and told["pages"][0] == "main", told
assert told["daily"]["drawing"] is False and told["level"] is None and told["game"]["mode"] == 0, told
assert after["modal"] is None and after["pages"] == ["main"] and after["level"] is None, after
assert after["daily"]["solved"] == 0, after["daily"]
PY
  [ ! -e "$folder/daily.puz" ] || fail "a daily puzzle was written without a generator"
  echo "daily: no_generator passed"
  exit 0
fi

today=2026-12-15
python3 "$here/daily_profile.py" "$folder/profile.dat" Ann 2026-12-12:300 2026-12-14:95
# The same puzzle, drawn up here from the date alone, gives the solver's moves.
"$generate" --data "$folder" --date "$today" --out "$work/expected.puz" > "$work/generated" || fail "generate: exit $?"
shortest=$(sed -n 's/^crossings //p' "$work/generated")
bound=600

run_script --today "$today" --draw-every 20 <<EOF
$skip_splash
clickbutton main but
wait 100
dump
clickbutton main but 9
wait 2
screenshot $work/drawing.png
dump
waitidle 200000
wait 150
waitidle $bound
dump
$(solver_moves "$work/expected.puz" "$bound")
waitidle $bound
dump
wait 60
click 512 300
move 1000 760
wait 240
dump
screenshot $work/result.png
clickbutton sld but
wait 150
dump
quit
EOF
expect_no_error_log "the daily puzzle"
cmp -s "$work/expected.puz" "$folder/daily.puz" || fail "the game played another puzzle than the generator's of $today"
SHORTEST=$shortest check <<'PY'
shortest = int(os.environ["SHORTEST"])
menu, drawing, playing, won, result, back = dumps
assert menu["pages"] == ["main"] and menu["daily"] == {"today": "2026-12-15", "drawing": False, "solved": 2,
                                                     "streak": 1, "best": -1}, menu
assert drawing["daily"]["drawing"] is True and drawing["pages"] == ["main"], drawing
assert playing["game"]["mode"] == 4 and playing["game"]["path"].endswith("/daily.puz"), playing["game"]
assert playing["level"]["state"] == 0 and playing["level"]["crossings"] == 0, playing["level"]
assert won["level"]["won"] and won["level"]["crossings"] == shortest, won["level"]
minutes, seconds = won["level"]["time"]
assert result["modal"] == "sld", result
assert result["daily"]["result"] == [["Your time", "%02d:%02d" % (minutes, seconds)],
                                     ["Crossings", "%d (shortest: %d)" % (shortest, shortest)],
                                     ["Days in a row", "- 2 -"]], result["daily"]
assert result["daily"]["best"] == minutes * 60 + seconds, result["daily"]
assert back["pages"] == ["main"] and back["modal"] is None and back["level"] is None, back
assert back["daily"]["streak"] == 2 and back["daily"]["solved"] == 3, back["daily"]
# The day is kept in the file with its time, beside the days solved before.
assert daily_days() == [{20799: 300, 20801: 95, 20802: minutes * 60 + seconds}], daily_days()
PY
compare_golden "$work/drawing.png" daily_play_menu_drawing
compare_golden "$work/result.png" daily_result
echo "daily: play passed"

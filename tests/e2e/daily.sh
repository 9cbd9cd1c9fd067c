#!/usr/bin/env bash
# End-to-end run of the daily puzzle: on a fixed today (a Tuesday, so a medium puzzle), a player who
# solved yesterday's and an earlier puzzle (a day skipped between) picks "Daily puzzle" on the play
# menu; the puzzle is drawn up while the menu goes on, is the generator's puzzle of that date, and
# is won with the solver's moves (golden image of the menu while it is drawn up). The result panel shows the time, the crossings against the
# least and a streak of two days (golden image); the profile keeps the day and its time.
# Usage: daily.sh path/to/tidewick path/to/solve path/to/generate
set -euo pipefail
game=$1
solve=$2
generate=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

today=2026-12-15
python3 "$here/daily_profile.py" "$folder/profile.dat" Ann 2026-12-12:300 2026-12-14:95
# The same puzzle, drawn up here from the date alone, gives the solver's moves.
"$generate" --data "$folder" --date "$today" --out "$work/expected.puz" > "$work/generated" || fail "generate: exit $?"
shortest=$(sed -n 's/^crossings //p' "$work/generated")
bound=600

run_script --today "$today" --draw-every 20 <<EOF
wait 20
click 512 400
wait 30
click 512 400
wait 40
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
echo "daily: passed"

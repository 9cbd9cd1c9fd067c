#!/usr/bin/env bash
# The keyboard: Enter and Escape on the dialogs and pages, and the level's own keys.
# Usage: keys.sh CASE path/to/tidewick path/to/solve
#   dialogs  a table of dialogs and pages, each opened and answered with Enter or Escape: the
#            name dialog, options, help, credits, the play menu (opened by a click on the Play
#            sign's board beside its word), a mission map, the high scores, the download browser
#   level    Space sails, G walks over the island, H gives the hint, R the rules; Ctrl+R and
#            Escape ask first; B pauses (the clock stands still, golden image) and any key or
#            click goes on; Escape and Enter leave
# Each case runs in a fresh game folder: the built data, linked, plus the play fixture's world.
set -euo pipefail
case_name=$1
game=$2
solve=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder
python3 "$here/play_fixture.py" "$folder"

skip_splash='wait 20
click 512 400
wait 30
click 512 400
wait 40'

case $case_name in
dialogs)
  # Each row: what it checks, the script lines that open the dialog and press a key (\n between
  # lines), then a dump. The checks below are the same table's third column.
  rows=(
    "name dialog, Enter|type Ann\nkey RETURN\nwait 5"
    "options, Escape|clickbutton main but 2\nwait 5\nkey ESCAPE\nwait 5"
    "options, Enter|clickbutton main but 2\nwait 5\nkey RETURN\nwait 5"
    "help, Escape|clickbutton main but 3\nwait 5\nkey ESCAPE\nwait 5"
    "help, Enter|clickbutton main but 3\nwait 5\nkey RETURN\nwait 5"
    "credits, Escape|clickbutton main but 4\nwait 90\nkey ESCAPE\nwait 90"
    "Play sign, a click on its board beside the word|click 420 240\nwait 90"
    "play menu, Escape|key ESCAPE\nwait 90"
    "mission map, Escape|clickbutton main but 1\nwait 90\nclickbutton main but 1\nwait 240\nkey ESCAPE\nwait 90"
    "high scores, Escape|clickbutton main but 6\nwait 90\nkey ESCAPE\nwait 90"
    "download browser, Escape|clickbutton main but 5\nwait 90\nkey ESCAPE\nwait 90"
  )
  {
    echo "$skip_splash"
    echo "dump"
    for row in "${rows[@]}"; do printf '%b\ndump\n' "${row#*|}"; done
    echo "quit"
  } | run_script
  expect_no_error_log
  check <<'PY'
start, *after = dumps
assert start["modal"] == "sld" and start["profile"] is None, start
target = lambda d: d["transition"]["target"]
table = [
    ("name dialog, Enter", lambda d: d["modal"] is None and d["profile"]["name"] == "Ann"),
    ("options, Escape", lambda d: "option" not in d["pages"] and d["modal"] is None),
    ("options, Enter", lambda d: "option" not in d["pages"] and d["modal"] is None),
    ("help, Escape", lambda d: d["modal"] is None and "option" not in d["pages"]),
    ("help, Enter", lambda d: d["modal"] is None and "option" not in d["pages"]),
    ("credits, Escape", lambda d: target(d) == 0 and d["pages"] == ["main"]),
    ("Play sign, a click on its board beside the word", lambda d: target(d) == 1 and d["pages"] == ["main"]),
    ("play menu, Escape", lambda d: target(d) == 0 and d["pages"] == ["main"]),
    ("mission map, Escape", lambda d: target(d) == 1 and "mission" not in d["pages"]),
    ("high scores, Escape", lambda d: target(d) == 1 and "highscores" not in d["pages"]),
    ("download browser, Escape", lambda d: target(d) == 1 and "dl" not in d["pages"]),
]
assert len(after) == len(table), (len(after), len(table))
for (what, test), d in zip(table, after):
    assert test(d), (what, d["pages"], d["modal"], d.get("transition"))
PY
  ;;
level)
  {
    echo "wait 3"; echo "dump"
    # The rules list, closed with Enter.
    echo "key R"; echo "wait 3"; echo "dump"; echo "key RETURN"; echo "wait 3"; echo "dump"
    # Escape and Ctrl+R ask; Escape answers Stay.
    echo "key ESCAPE"; echo "wait 3"; echo "dump"; echo "key ESCAPE"; echo "wait 3"; echo "dump"
    echo "key CTRL+R"; echo "wait 3"; echo "dump"; echo "key ESCAPE"; echo "wait 3"; echo "dump"
    # The goat boards, Space sails.
    echo "clickunit 0 1"; echo "waitidle 2000"; echo "key SPACE"; echo "waitidle 2000"; echo "dump"
    # The pause stops the level and the clock; a key ends it, then a click.
    echo "key B"; echo "wait 3"; echo "dump"; echo "screenshot $work/paused.png"
    echo "wait 180"; echo "dump"; echo "key SPACE"; echo "wait 3"; echo "dump"
    echo "key PAUSE"; echo "wait 3"; echo "dump"; echo "click 512 600"; echo "wait 3"; echo "dump"
    # The goat lands; H shows a hint; the boatman sails back alone; G walks nowhere on a bank.
    echo "key H"; echo "wait 3"; echo "dump"
    echo "key ESCAPE"; echo "wait 3"; echo "key RETURN"; echo "wait 10"; echo "dump"
    echo "quit"
  } | run_script "$folder/Puzzle/river.puz"
  expect_no_error_log
  check <<'PY'
(start, rules, closed, asked, stayed, restart_asked, restart_stayed, sailed, paused, later,
 resumed, paused2, resumed2, hint, left) = dumps
assert start["modal"] is None and start["level"]["crossings"] == 0, start
assert rules["modal"] == "sld" and closed["modal"] is None, (rules["modal"], closed["modal"])
assert asked["modal"] == "sld" and stayed["modal"] is None and stayed["game"]["phase"] == 0, (asked, stayed)
assert restart_asked["modal"] == "sld" and restart_stayed["modal"] is None, restart_asked
# Space sailed the goat over.
s = sailed["level"]
assert s["crossings"] == 1 and s["dock"] == 1 and "goat" in s["seats"], s
# The pause: the clock stands still for three seconds of frames, the key goes on without sailing.
assert paused["game"]["paused"] and later["game"]["paused"], paused["game"]
assert paused["level"]["time"] == later["level"]["time"], (paused["level"]["time"], later["level"]["time"])
assert not resumed["game"]["paused"] and resumed["level"]["crossings"] == 1, resumed["level"]
assert paused2["game"]["paused"] and not resumed2["game"]["paused"], (paused2["game"], resumed2["game"])
assert resumed2["level"]["crossings"] == 1 and resumed2["level"]["seats"] == s["seats"], resumed2["level"]
assert hint["modal"] is None, hint
# Escape, then Enter (Leave): the level is left.
assert left["game"]["phase"] == 3, left["game"]
PY
  compare_golden "$work/paused.png" level_paused
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac

#!/usr/bin/env bash
# A full dock as the player sees it. Usage: dock.sh path/to/tidewick PYTHON
# Ten mixed units on each of two docks (tests/data/look/full_dock.txt, written into a fresh game
# folder without the solver's proof: the level is only looked at): golden images of the shore at
# the start and of the island's full dock, the view scrolled to it by a click on one of its units.
set -euo pipefail
game=$1
python=$2
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder
"$python" "$here/game_files.py" unproved_level "$here/../data/look/full_dock.txt" "$folder" \
  || fail "the level does not build"

# The boat is away from the island, so the click only scrolls the view: nobody boards.
printf '%s\n' 'wait 3' 'move 512 100' 'wait 60' "screenshot $work/shore.png" 'dump' 'clickunit 1 9' 'move 512 100' \
  'wait 90' "screenshot $work/island.png" 'dump' 'quit' | run_script "$folder/Puzzle/full_dock.puz"
expect_no_error_log
check "$work/out" <<'PY' || fail "the docks did not stay as the level put them"
assert len(dumps) == 2, len(dumps)
for d in dumps:
    level = d["level"]
    assert level["state"] == 0 and not level["lost"] and level["seats"] == [None, None], level
    assert level["docks"][0] == ["Bull", "Bull", "Tiger", "Wolf", "Fox", "Hen", "Sheep", "Eggs", "Dog", "Grain"], level
    assert level["docks"][1] == ["Tiger", "Wolf", "Cat", "Mouse", "Snake", "Skunk", "Cabbage", "GUARD", "Hay",
                                 "Bull"], level
assert dumps[1]["level"]["view"] > dumps[0]["level"]["view"], "the view did not scroll to the island"
PY
compare_golden "$work/shore.png" full_dock_shore
compare_golden "$work/island.png" full_dock_island
echo "ok"

#!/usr/bin/env bash
# A full dock as the player sees it. Usage: dock.sh path/to/tidewick PYTHON
# Ten mixed units on each of two docks (tests/data/look/full_dock.txt, written into a fresh game
# folder without the solver's proof: the level is only looked at): golden images of the shore at
# the start and of the island's full dock, the view scrolled to it by a click on one of its units.
set -euo pipefail
game=$1
python=$2
data=$(dirname "$game")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/golden.sh"
work=$(mktemp -d)
cleanup() { chmod -R u+w "$work" 2>/dev/null; rm -rf "$work" 2>/dev/null || true; }
trap cleanup EXIT
[ -z "${TIDEWICK_KEEP_SHOTS:-}" ] || trap "cp \"\$work\"/*.png \"$TIDEWICK_KEEP_SHOTS\"; cleanup" EXIT
source "$here/game_folder.sh"
make_game_folder

"$python" - "$here/../../tools/world" "$here/../data/look/full_dock.txt" "$folder" <<'PY' || fail "the level does not build"
import sys
sys.path[:0] = [sys.argv[1] + "/../lib", sys.argv[1]]
import build_puzzle
import worldfiles
p = build_puzzle.read(sys.argv[2], sys.argv[3])
worldfiles.write_bytes(sys.argv[3], p.output, build_puzzle.level_bytes(p))
PY

# The boat is away from the island, so the click only scrolls the view: nobody boards.
printf '%s\n' 'wait 3' 'move 512 100' 'wait 60' "screenshot $work/shore.png" 'dump' 'clickunit 1 9' 'move 512 100' \
  'wait 90' "screenshot $work/island.png" 'dump' 'quit' > "$work/script.txt"
"$game" --headless --data "$folder" --script "$work/script.txt" "$folder/Puzzle/full_dock.puz" > "$work/out" \
  || fail "the script failed"
[ ! -e "$folder/ErrorLog.html" ] || fail "an error log was written"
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

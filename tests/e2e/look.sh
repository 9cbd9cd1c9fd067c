#!/usr/bin/env bash
# Screenshots of the shipped world checked for how they read. Usage:
#   look.sh CASE path/to/tidewick path/to/solve PYTHON
#   end_text   every backdrop mood's level won and lost: the end text's lines measured for
#              contrast against what is behind them; golden images on the meadow and the snow
#   full_dock    ten mixed units on each of two docks: golden images of the shore at the start
#                and of the island's full dock, the view scrolled to it
# The levels are compiled from tests/data/look/ into a fresh game folder (the built data, linked).
set -euo pipefail
case_name=$1
game=$2
solve=$3
python=$4
data=$(dirname "$game")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/golden.sh"
work=$(mktemp -d)
cleanup() { chmod -R u+w "$work" 2>/dev/null; rm -rf "$work" 2>/dev/null || true; }
trap cleanup EXIT
[ -z "${TIDEWICK_KEEP_SHOTS:-}" ] || trap "cp \"\$work\"/*.png \"$TIDEWICK_KEEP_SHOTS\"; cleanup" EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
folder=$work/game
mkdir -p "$folder"
for entry in "$data"/*; do
  name=$(basename "$entry")
  case $name in keys.dat|ErrorLog.html|tidewick|launcher|tools|icons|Puzzle) continue ;; esac
  cp -rs "$entry" "$folder/$name"
done
mkdir -p "$folder/Puzzle"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Compiles a level of tests/data/look/ into the folder (the solver proves it as for the shipped ones).
level() {
  "$python" "$here/../../tools/world/build_puzzle.py" "$here/../data/look/$1.txt" "$folder" "$solve" \
    "$work/$1.solution" >/dev/null || fail "the level $1 does not build"
}

# Writes a level of tests/data/look/ into the folder without the solver's proof: for levels that
# are only looked at.
shown_level() {
  "$python" - "$here/../../tools/world" "$here/../data/look/$1.txt" "$folder" <<'PY' || fail "the level $1 does not build"
import sys
sys.path[:0] = [sys.argv[1] + "/../lib", sys.argv[1]]
import build_puzzle
import worldfiles
p = build_puzzle.read(sys.argv[2], sys.argv[3])
worldfiles.write_bytes(sys.argv[3], p.output, build_puzzle.level_bytes(p))
PY
}

case $case_name in
full_dock)
  shown_level full_dock
  # Clicking a unit of the island's dock scrolls the view to it; the boat is away, so nobody boards.
  printf '%s\n' 'wait 3' 'move 512 100' 'wait 60' "screenshot $work/shore.png" 'dump' 'clickunit 1 9' 'move 512 100' \
    'wait 90' "screenshot $work/island.png" 'dump' 'quit' > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$folder/Puzzle/full_dock.puz" > "$work/out" \
    || fail "the script failed"
  "$python" - "$work/out" <<'PY' || fail "the docks did not stay as the level put them"
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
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
  ;;
end_text)
  shots=()
  for mood in meadow autumn winter dusk; do
    level "end_$mood"
    for result in won lost; do
      if [ "$result" = won ]; then ending="type kiwiplumjam"; else ending="sail"; fi
      printf 'wait 3\n%s\nwaitidle 2000\nwait 70\nscreenshot %s\ndump\nquit\n' \
        "$ending" "$work/${result}_$mood.png" > "$work/script.txt"
      "$game" --headless --data "$folder" --script "$work/script.txt" "$folder/Puzzle/end_$mood.puz" \
        > "$work/out" || fail "$mood $result: the script failed"
      grep -q "\"$result\":true" "$work/out" || fail "$mood: the level was not $result: $(tail -1 "$work/out")"
      shots+=("$work/${result}_$mood.png:$result")
    done
  done
  "$python" -B "$here/../content/check_end_text.py" "$data" "${shots[@]}" || fail "an end text does not read"
  for shot in won_meadow lost_meadow won_winter lost_winter; do
    compare_golden "$work/$shot.png" "end_text_$shot"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

#!/usr/bin/env bash
# Screenshots of the shipped world checked for how they read. Usage:
#   look.sh CASE path/to/tidewick path/to/solve PYTHON
#   end_text   every backdrop mood's level won and lost: the end text's lines measured for
#              contrast against what is behind them, the loss naming who ate whom; golden
#              images on the meadow and the snow
#   rules      the rules list of a shipped puzzle (the tiger, the shepherd, the wolf, the sheep,
#              the bull and the hay) opened from the level's rules button: golden image
# The levels are compiled from tests/data/look/ into a fresh game folder (the built data, linked).
set -euo pipefail
case_name=$1
game=$2
solve=$3
python=$4
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
# The built data without its puzzles: the case puts in those it looks at.
make_game_folder
rm -r "$folder/Puzzle"
mkdir "$folder/Puzzle"

# Compiles a level of tests/data/look/ into the folder (the solver proves it as for the shipped ones).
level() {
  "$python" "$here/../../tools/world/build_puzzle.py" "$here/../data/look/$1.txt" "$folder" "$solve" \
    "$work/$1.solution" >/dev/null || fail "the level $1 does not build"
}

case $case_name in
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
      # The loss message names who ate whom.
      if [ "$result" = lost ]; then
        grep -q '"lossLine":"The sheep ate the hay\."' "$work/out" || fail "$mood: no loss line: $(tail -1 "$work/out")"
      fi
      if [ "$result" = lost ]; then shots+=("$work/${result}_$mood.png:lost:Sheep:Hay"); else shots+=("$work/${result}_$mood.png:won"); fi
    done
  done
  "$python" -B "$here/../content/check_end_text.py" "$data" "${shots[@]}" || fail "an end text does not read"
  for shot in won_meadow lost_meadow won_winter lost_winter; do
    compare_golden "$work/$shot.png" "end_text_$shot"
  done
  ;;
rules)
  cp "$data/Puzzle/12_tiger_and_shepherd.puz" "$folder/Puzzle/"
  printf 'wait 3\nclickbutton standard but 1\nwait 20\nscreenshot %s\ndump\nquit\n' "$work/rules.png" \
    > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$folder/Puzzle/12_tiger_and_shepherd.puz" \
    > "$work/out" || fail "rules: the script failed"
  grep -q '"modal":"sld"' "$work/out" || fail "the rules dialog is not shown: $(tail -1 "$work/out")"
  # the dialog alone (it stands centred on the screen), not the level behind it
  "$python" "$here/pictures.py" crop "$work/rules.png" "$work/rules_dialog.png" 130 640 272 752 \
    || fail "the screenshot cannot be cut"
  compare_golden "$work/rules_dialog.png" rules_list
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

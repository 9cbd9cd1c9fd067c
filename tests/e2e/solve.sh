#!/usr/bin/env bash
# End-to-end runs of the solver: a game folder made here with unit types, backdrops and levels;
# the answer, the move list, and the exit codes for good and unreadable files.
set -euo pipefail
solve=$1
source "$(dirname "$0")/lib.sh"
python3 "$here/game_files.py" solver_world "$work"

out=$("$solve" --data "$work" "Puzzle\\classic.puz" 2>"$work/err")
[ "$(echo "$out" | head -n 1)" = "crossings 7" ] || fail "classic: $out"
[ "$(echo "$out" | sed -n 2p)" = "board 0 1" ] || fail "classic first move: $out"
[ "$(echo "$out" | grep -c '^sail$')" = 7 ] || fail "classic sails: $out"
echo "$out" | tail -n +2 | grep -vqE '^(board [0-5] [0-9]|land [0-4]|sail|walk)$' && fail "bad move line: $out"
grep -qE '^states [0-9]+$' "$work/err" || fail "no state count: $(cat "$work/err")"

# A level named relative to where the solver starts is found too.
(cd "$work/Puzzle" && "$solve" --data "$work" classic.puz | head -n 1 | grep -qx 'crossings 7') || fail "relative level path"

out=$("$solve" --data "$work" Puzzle/hopeless.puz 2>/dev/null)
[ "$out" = "unsolvable" ] || fail "hopeless: $out"

# Survival: the waiting groups of the info file come in; with one seat, two more goats make five
# crossings (the first goat across and back, then each newcomer).
out=$("$solve" --data "$work" --survival Puzzle/groups.puz 2>/dev/null)
[ "$(echo "$out" | head -n 1)" = "crossings 5" ] || fail "groups: $out"
[ "$("$solve" --data "$work" Puzzle/groups.puz 2>/dev/null | head -n 1)" = "crossings 1" ] || fail "groups as a standard level"

# Who eats depends on the places here: the search says it followed them.
out=$("$solve" --data "$work" Puzzle/places.puz 2>"$work/err")
[ "$(echo "$out" | head -n 1)" = "crossings 5" ] || fail "places: $out"
grep -q '^places followed: ' "$work/err" || fail "places not reported: $(cat "$work/err")"

set +e
# A search that reaches its limit answers neither way.
out=$("$solve" --data "$work" --max-states 3 Puzzle/classic.puz 2>"$work/err")
[ $? -eq 3 ] || fail "a search over its limit must exit with 3"
[ "$out" = "undecided" ] || fail "over the limit: $out"
grep -q 'gave up after' "$work/err" || fail "no reason given: $(cat "$work/err")"
"$solve" --data "$work" --max-states x Puzzle/classic.puz >/dev/null 2>&1
[ $? -eq 2 ] || fail "a bad limit must fail as a wrong command line"
"$solve" --data "$work" --survival Puzzle/classic.puz >/dev/null 2>&1
[ $? -eq 2 ] || fail "survival without an info file must fail"
"$solve" --data "$work" Puzzle/missing.puz >/dev/null 2>&1
[ $? -ne 0 ] || fail "a missing level must fail"
# Files it cannot read are answered with exit code 2 and no answer, never "unsolvable".
: > "$work/Puzzle/empty.puz"
head -c 700 "$work/Puzzle/classic.puz" > "$work/Puzzle/cut.puz"
printf '\x01\x02ACROSS&DOWN\x00' > "$work/Puzzle/crossword.puz"; head -c 600 /dev/zero >> "$work/Puzzle/crossword.puz"
for name in empty cut crossword; do
  out=$("$solve" --data "$work" "Puzzle/$name.puz" 2>"$work/err")
  [ $? -eq 2 ] || fail "$name: an unreadable level must exit with 2"
  [ -z "$out" ] || fail "$name: no answer may be printed: $out"
  grep -q 'cannot read the level' "$work/err" || fail "$name: no reason given: $(cat "$work/err")"
done
"$solve" >/dev/null 2>&1
[ $? -ne 0 ] || fail "no arguments must fail"
set -e
echo "solve e2e passed"

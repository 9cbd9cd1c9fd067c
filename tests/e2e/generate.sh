#!/usr/bin/env bash
# End-to-end runs of the generator: the same command writes the same bytes, the solver agrees
# with the crossings it prints, the daily puzzles of fixed dates, and the exit codes of wrong command
# lines, a game folder without the game's files and a file it cannot write (an existing one is
# left as it was).
set -euo pipefail
generate=$1
solve=$2
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# difficulty seed: printed crossings match the solver's, the same run gives the same bytes.
for run in "easy 11" "medium 12" "hard 13" "expert 14"; do
  set -- $run
  out=$("$generate" --data "$game" --seed "$2" --difficulty "$1" --out "$work/a.puz" 2>/dev/null) || fail "$run: exit $?"
  "$generate" --data "$game" --seed "$2" --difficulty "$1" --out "$work/b.puz" >/dev/null 2>&1 || fail "$run again"
  cmp -s "$work/a.puz" "$work/b.puz" || fail "$run: two runs wrote different files"
  crossings=$(echo "$out" | sed -n 's/^crossings //p')
  echo "$out" | grep -qE '^shortest solutions [1-9][0-9]*$' || fail "$run: $out"
  [ "$("$solve" --data "$game" "$work/a.puz" 2>/dev/null | head -n 1)" = "crossings $crossings" ] || fail "$run: the solver disagrees with $out"
done

# The daily puzzle of a date is that of a seed and difficulty the date gives, the same each run.
"$generate" --data "$game" --date 2026-12-19 --out "$work/d1.puz" >/dev/null 2>&1 || fail "daily"
"$generate" --data "$game" --date 2026-12-19 --out "$work/d2.puz" >/dev/null 2>&1 || fail "daily again"
cmp -s "$work/d1.puz" "$work/d2.puz" || fail "the daily puzzle changed between runs"
# Every player gets these very files on these dates, on every run and machine: medium puzzles on
# weekdays, hard ones at weekends (a leap day too).
while read -r date least most sum; do
  out=$("$generate" --data "$game" --date "$date" --out "$work/day.puz" 2>/dev/null) || fail "daily $date: exit $?"
  crossings=$(echo "$out" | sed -n 's/^crossings //p')
  [ "$crossings" -ge "$least" ] && [ "$crossings" -le "$most" ] || fail "daily $date: $crossings crossings, not $least-$most"
  got=$(sha256sum "$work/day.puz" | cut -c1-16)
  [ "$got" = "$sum" ] || fail "the daily puzzle of $date is another file ($got, not $sum)"
done <<'DATES'
2026-12-14 10 15 2ccde455485ea318
2026-12-15 10 15 8f4b1a698b0ab258
2026-12-19 16 22 cc7ab3a284e6e421
2027-01-01 10 15 ed8ceedb08faa3e9
2028-02-29 10 15 3e9a0f46744d00e2
DATES

# Wrong command lines: exit code 2 and nothing written.
for args in "--seed 1 --out $work/x.puz" "--difficulty easy --out $work/x.puz" "--seed 1 --difficulty easy" \
            "--seed -1 --difficulty easy --out $work/x.puz" "--seed 1 --difficulty tricky --out $work/x.puz" \
            "--seed 1 --difficulty easy --docks 3 --out $work/x.puz" "--seed 1 --difficulty easy --seats 3 --out $work/x.puz" \
            "--seed 1 --difficulty easy --units 0 --out $work/x.puz" "--date 2023-02-29 --out $work/x.puz" \
            "--date 2026-12-19 --seed 4 --out $work/x.puz"; do
  code=0
  "$generate" --data "$game" $args >/dev/null 2>&1 || code=$?
  [ "$code" = 2 ] || fail "'$args': exit $code, not 2"
  [ ! -e "$work/x.puz" ] || fail "'$args' wrote a file"
done

# A game folder without the game's files is named, and an existing output stays as it was.
mkdir "$work/empty"
echo keep > "$work/keep.puz"
code=0
"$generate" --data "$work/empty" --seed 1 --difficulty easy --out "$work/keep.puz" >/dev/null 2>"$work/err" || code=$?
[ "$code" = 2 ] || fail "empty game folder: exit $code"
grep -q "the game folder has no" "$work/err" || fail "empty game folder: $(cat "$work/err")"
[ "$(cat "$work/keep.puz")" = keep ] || fail "the existing file was changed"

# An output folder that does not exist: exit code 2.
code=0
"$generate" --data "$game" --seed 1 --difficulty easy --out "$work/none/x.puz" >/dev/null 2>"$work/err" || code=$?
[ "$code" = 2 ] || fail "unwritable output: exit $code"
grep -q "cannot write" "$work/err" || fail "unwritable output: $(cat "$work/err")"
echo "generate: all runs passed"

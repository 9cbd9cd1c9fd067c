#!/usr/bin/env bash
# Frames left undrawn change nothing but the time a replay takes: the fixture puzzle lost,
# restarted and won with the solver's moves gives the same dumps and the same screenshots with
# every frame drawn, with --draw-every 1000, and with the script command "draw off".
# Usage: draw.sh path/to/tidewick path/to/solve
set -euo pipefail
game=$1
solve=$2
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder
python3 "$here/play_fixture.py" "$folder"

# $1: the folder the screenshots go to.
script() {
  echo "wait 3"
  echo "dump"
  echo "clickunit 0 0"
  echo "waitidle 2000"
  echo "dump"
  echo "sail"
  for _ in $(seq 20); do echo "wait 3"; echo "dump"; done
  echo "screenshot $1/eating.png"
  echo "waitidle 2000"
  echo "dump"
  echo "clickbutton standard but 3"
  echo "wait 3"
  echo "dump"
  solver_moves 'Puzzle\river.puz' \
    | awk -v shot="$1/crossing.png" '{ print; print "wait 20"; print "dump" } /^sail$/ && !done { print "screenshot " shot; done = 1 }
                                     { print "waitidle 2000"; print "dump" }'
  echo "wait 60"
  echo "screenshot $1/won.png"
  echo "dump"
  echo "quit"
}

run() { # $1: name, then options
  local name=$1
  shift
  mkdir -p "$work/$name"
  "$game" --headless --data "$folder" --script "$work/$name.txt" "$@" "$folder/Puzzle/river.puz" > "$work/$name/out" \
    || fail "$name: the game failed"
}

script "$work/every" > "$work/every.txt"
script "$work/sparse" > "$work/sparse.txt"
{ echo "draw off"; script "$work/off"; } > "$work/off.txt"
run every
run sparse --draw-every 1000
run off

[ "$(grep -c . "$work/every/out")" -gt 40 ] || fail "too few dumps: $(head -c 300 "$work/every/out")"
grep -q '"won":true' "$work/every/out" || fail "the replay did not win"
for other in sparse off; do
  cmp -s "$work/every/out" "$work/$other/out" || fail "$other: the dumps differ: $(diff "$work/every/out" "$work/$other/out" | head -c 600)"
  for shot in eating crossing won; do
    cmp -s "$work/every/$shot.png" "$work/$other/$shot.png" || fail "$other: $shot.png differs from the one drawn every frame"
  done
done
# The screenshots show different moments (a stale frame would repeat one).
! cmp -s "$work/every/crossing.png" "$work/every/won.png" || fail "the crossing and the win look the same"
echo "dumps and screenshots agree"

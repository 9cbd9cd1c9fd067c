#!/usr/bin/env bash
# The logical 1024 x 768 screen on back buffers of other sizes. Usage:
#   screen.sh CASE path/to/tidewick PYTHON
#   viewports    at 1920 x 1080, 2560 x 1440, 3840 x 2160 and 1280 x 1024 (settings ScrWidth and
#                ScrHeight) the dump's window.viewport is the centred 4:3 area; a script's clicks
#                reach the options dialog's buttons through it
#   wide_golden  a level at 1920 x 1080: golden image; its 4:3 area scaled down matches the same
#                frame drawn at 1024 x 768, and the sides hold one calm colour per row
set -euo pipefail
case_name=$1
game=$2
python=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

# Stores a screen size of $1 x $2 (a settings file of an older game: it names the size alone).
screen_size() {
  mkdir -p "$XDG_CONFIG_HOME/tidewick"
  printf '[SOFTWARE\\Tidewick]\nScrWidth=dword:%s\nScrHeight=dword:%s\n' "$1" "$2" \
    > "$XDG_CONFIG_HOME/tidewick/settings.ini"
}

case $case_name in
viewports)
  while read -r width height expected; do
    screen_size "$width" "$height"
    run_script <<'SCRIPT'
wait 2
move 512 384
wait 1
dump
options
wait 2
clickbutton option back
wait 2
dump
quit
SCRIPT
    WIDTH=$width HEIGHT=$height EXPECTED=$expected check <<'PY'
import os
width, height = int(os.environ["WIDTH"]), int(os.environ["HEIGHT"])
expected = [int(v) for v in os.environ["EXPECTED"].split(",")]
first, closed = dumps
window = first["window"]
assert window["backBuffer"] == [width, height], window
assert window["viewport"] == expected, (width, height, window)
x, y, w, h = window["viewport"]
assert w * 3 == h * 4 and x * 2 + w == width and y * 2 + h == height, window
# The middle of the logical screen is the middle of the back buffer.
assert first["mouse"] == [x + 512 * w // 1024, y + 384 * h // 768], first["mouse"]
# The click on Back found its button through the viewport.
assert closed["modal"] is None, closed
PY
    expect_no_error_log "$width x $height"
  done <<'SIZES'
1920 1080 240,0,1440,1080
2560 1440 320,0,1920,1440
3840 2160 480,0,2880,2160
1280 1024 0,32,1280,960
1024 768 0,0,1024,768
SIZES
  ;;
wide_golden)
  # The same frame of the same level at 1024 x 768 and at 1920 x 1080.
  for size in "1024 768" "1920 1080"; do
    set -- $size
    screen_size "$1" "$2"
    printf 'wait 3\nclickunit 0 0\nwaitidle 2000\nwait 30\nscreenshot %s\nquit\n' "$work/level_$1.png" \
      > "$work/script.txt"
    "$game" --headless --data "$folder" --script "$work/script.txt" "$folder/Puzzle/04_fox_hen_grain.puz" \
      > "$work/out" || fail "$1 x $2: the script failed"
  done
  "$python" -B "$here/screen_check.py" "$work/level_1920.png" "$work/level_1024.png" 240 0 1440 1080 \
    || fail "the wide frame is not the narrow one's shape"
  compare_golden "$work/level_1920.png" screen_level_1920x1080
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

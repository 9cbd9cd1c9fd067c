#!/usr/bin/env bash
# End-to-end runs of the front end: splash, menus, tips and the profile dialogs.
# Usage: frontend.sh CASE path/to/tidewick
#   first_start   no profile: the splash ends in the new-profile dialog; a name of at most 14
#                 characters makes the profile and the main menu welcomes it; golden images of
#                 the dialog and the main menu; the next start goes straight to the main menu,
#                 whose quit entry ends the game
#   play_menu     the play menu with its first tip (golden images before and after), one tip per
#                 run, the count kept in the profile
#   profiles      three players made, one chosen, deleting one before the current player and then
#                 the current one; the last player cannot be deleted
#   damaged       a damaged profile file is kept aside and the game starts as without profiles
# Each case runs in a fresh game folder (links to the built data) with its own settings and data.
set -euo pipefail
case_name=$1
game=$2
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

# From the start to the end of the splash: a click skips each picture's hold (never a fade).
skip_splash='wait 20
click 512 400
wait 30
click 512 400
wait 40'

case $case_name in
first_start)
  run_script <<EOF
$skip_splash
dump
type Bartholomew Quincey
wait 2
screenshot $work/new_profile.png
clickbutton sld but
wait 5
dump
screenshot $work/main.png
quit
EOF
  check <<'PY'
first, made = dumps
assert first["pages"] == ["main", "sld"] and first["modal"] == "sld", first
assert first["profile"] is None, first["profile"]
assert made["pages"] == ["main"] and made["modal"] is None, made
# The name box takes 14 characters.
assert made["profile"] == {"name": "Bartholomew Qu", "index": 0, "count": 1}, made["profile"]
assert profiles() == (["Bartholomew Qu"], [0], 0), profiles()
PY
  compare_golden "$work/new_profile.png" new_profile_dialog
  compare_golden "$work/main.png" main_menu
  # With a profile the splash ends on the main menu, whose quit entry ends the game.
  run_script <<EOF
$skip_splash
dump
clickbutton main but 5
wait 30
dump
EOF
  check <<'PY'
assert len(dumps) == 1, "the game went on after its quit entry"
assert dumps[0]["pages"] == ["main"] and dumps[0]["modal"] is None, dumps[0]
assert dumps[0]["profile"]["name"] == "Bartholomew Qu", dumps[0]
PY
  ;;
play_menu)
  run_script <<EOF
$skip_splash
type Ann
clickbutton sld but
wait 5
dump
clickbutton main but
wait 50
screenshot $work/play.png
wait 70
screenshot $work/tip.png
clickbutton main but 7
wait 60
clickbutton main but
wait 130
dump
quit
EOF
  check <<'PY'
assert dumps[0]["pages"] == ["main"], dumps[0]
assert dumps[1]["pages"] == ["main"], dumps[1]
# One tip in this run, counted in the profile at once.
assert profiles() == (["Ann"], [1], 0), profiles()
PY
  compare_golden "$work/play.png" play_menu
  compare_golden "$work/tip.png" play_menu_tip
  # The next run shows the next tip; "open puzzle" lists the puzzle folder in the file dialog
  # and plays the chosen file.
  run_script <<EOF
$skip_splash
clickbutton main but
wait 130
clickbutton main but 4
wait 5
dump
clickitem sld file 01_sheep_supper.puz
wait 2
clickbutton sld load
wait 150
dump
quit
EOF
  check <<'PY'
assert profiles() == (["Ann"], [2], 0), profiles()
dialog, playing = dumps
assert dialog["modal"] == "sld" and dialog["filedialog"]["save"] is False, dialog
assert dialog["filedialog"]["folder"].endswith("/Puzzle"), dialog["filedialog"]
assert "01_sheep_supper.puz" in dialog["filedialog"]["entries"], dialog["filedialog"]
assert playing["game"]["mode"] == 4 and playing["game"]["path"].endswith("/Puzzle/01_sheep_supper.puz"), playing["game"]
assert playing["level"] is not None and playing["modal"] is None, playing
PY
  ;;
profiles)
  run_script <<EOF
$skip_splash
type Ann
clickbutton sld but
wait 3
clickbutton main lbl 3
wait 3
type Bo
clickbutton sld but
wait 3
clickbutton main lbl 3
wait 3
type Cy
clickbutton sld but
wait 3
dump
clickbutton main lbl 4
wait 3
clickrow sld file 1
wait 2
clickbutton sld but 1
wait 3
dump
clickbutton main lbl 4
wait 3
clickrow sld file 0
wait 2
clickbutton sld but 2
wait 2
clickbutton sld but 2
wait 3
dump
clickrow sld file 0
wait 2
clickbutton sld but 2
wait 2
clickbutton sld but 2
wait 3
dump
clickbutton sld but 2
wait 2
clickbutton sld but 2
wait 2
clickbutton sld but 3
wait 3
dump
quit
EOF
  check <<'PY'
made, chosen, before, current, closed = dumps
assert made["profile"] == {"name": "Cy", "index": 2, "count": 3}, made
assert chosen["profile"] == {"name": "Bo", "index": 1, "count": 3}, chosen
# Deleting Ann, who stands before Bo, keeps Bo the current player.
assert before["modal"] == "sld", before
assert before["profile"] == {"name": "Bo", "index": 0, "count": 2}, before
# Deleting the current player makes the first one current.
assert current["profile"] == {"name": "Cy", "index": 0, "count": 1}, current
# The last player stays: delete does nothing, close leaves the dialog.
assert closed["modal"] is None and closed["profile"] == {"name": "Cy", "index": 0, "count": 1}, closed
assert profiles() == (["Cy"], [0], 0), profiles()
PY
  ;;
damaged)
  printf 'GFXPLYPFn\0\0\0\2\0\0\0s\0\0\0\3\0\0\0Ann' > "$folder/profile.dat"
  cp "$folder/profile.dat" "$work/original"
  run_script <<EOF
$skip_splash
dump
quit
EOF
  check <<'PY'
assert dumps[0]["modal"] == "sld" and dumps[0]["profile"] is None, dumps[0]
assert profiles() == ([], [], 0), profiles()
PY
  cmp "$folder/profile.dat.bad" "$work/original" || fail "the damaged file was not kept as it was"
  expect_no_error_log "a damaged profile file"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

#!/usr/bin/env bash
# End-to-end runs of the game in German. Usage: german.sh CASE path/to/tidewick
#   switch   German chosen in the options (the dialog says it waits for the next start), stored,
#            and the next start draws the main menu in German (golden image)
#   locale   the first start in a German locale is in German; in an English one, in English
#   pages    every front-end page in German at 1024 x 768, from the first start in a German
#            locale: the new-player dialog, main and play menus, options, the eight help topics,
#            credits, high scores, both mission maps, the player list and the file dialog
#            (golden images deu_*)
#   units    the unit types' texts in each language: the creator's template descriptions and the
#            rules list of a level, English from an English locale and German from a German one
# Each case runs in a fresh game folder: the built data, linked.
set -euo pipefail
case_name=$1
game=$2
data=$(dirname "$game")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
make_game_folder
unset LC_ALL LC_MESSAGES

run() {
  cat > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" || fail "the script failed"
}
skip_splash='wait 20
click 512 400
wait 30
click 512 400
wait 40'

case $case_name in
switch)
  export LANG=C.UTF-8
  run <<EOF
$skip_splash
type Ann
clickbutton sld but
wait 5
options
wait 3
dump
clickbutton option rl
wait 2
dump
clickbutton option accept
wait 3
dump
quit
EOF
  check "$work/out" <<'PY'
opened, chosen, accepted = dumps
assert opened["settings"]["Language"] == "eng.lang", opened["settings"]
assert chosen["modal"] == "option" and chosen["settings"]["Language"] == "eng.lang", chosen
assert accepted["modal"] is None and accepted["settings"]["Language"] == "deu.lang", accepted["settings"]
PY
  grep -q '^Language=string:deu.lang$' "$XDG_CONFIG_HOME/tidewick/settings.ini" || fail "German was not stored"
  run <<EOF
$skip_splash
dump
screenshot $work/main.png
quit
EOF
  check "$work/out" <<'PY'
assert dumps[0]["settings"]["Language"] == "deu.lang" and dumps[0]["pages"] == ["main"], dumps[0]
PY
  compare_golden "$work/main.png" deu_main_menu_switched
  ;;
locale)
  for pair in de_DE.UTF-8:deu.lang de_AT:deu.lang en_GB.UTF-8:eng.lang fr_FR.UTF-8:eng.lang C:eng.lang; do
    rm -rf "$XDG_CONFIG_HOME"
    export LANG=${pair%%:*}
    run <<EOF
wait 2
dump
quit
EOF
    LANGUAGE=${pair#*:} check "$work/out" <<'PY'
import os
assert dumps[0]["settings"]["Language"] == os.environ["LANGUAGE"], dumps[0]["settings"]
PY
  done
  ;;
pages)
  export LANG=de_DE.UTF-8
  shots=$work/shots
  mkdir -p "$shots"
  {
    echo "$skip_splash"
    echo "type Zoë"
    echo "wait 2"
    echo "screenshot $shots/deu_new_profile_dialog.png"
    echo "clickbutton sld but"
    echo "wait 5"
    echo "screenshot $shots/deu_main_menu.png"
    echo "options"
    echo "wait 3"
    echo "clickbutton option rl"
    echo "wait 2"
    echo "screenshot $shots/deu_options_dialog.png"
    echo "clickbutton option back"
    echo "wait 3"
    # The close button is the last "but": topics 1 and 8 have one arrow, the others two.
    for topic in 1 2 3 4 5 6 7 8; do
      close=3
      [ "$topic" = 1 ] || [ "$topic" = 8 ] && close=2
      echo "help $topic"
      echo "wait 2"
      echo "screenshot $shots/deu_help_topic$topic.png"
      echo "clickbutton option but $close"
      echo "wait 2"
    done
    echo "credits"
    echo "wait 70"
    echo "screenshot $shots/deu_credits.png"
    echo "click 500 300"
    echo "wait 70"
    echo "showpage 12"
    echo "wait 20"
    echo "screenshot $shots/deu_profile_list.png"
    echo "dump"
    echo "showpage 1"
    echo "wait 50"
    echo "screenshot $shots/deu_play_menu.png"
    echo "wait 70"
    echo "screenshot $shots/deu_play_menu_tip.png"
    echo "clickbutton main but 4"
    echo "wait 5"
    echo "screenshot $shots/deu_file_dialog.png"
    echo "dump"
    echo "clickbutton sld cancel"
    echo "wait 5"
    echo "showpage 16"
    echo "wait 80"
    echo "screenshot $shots/deu_high_scores.png"
    echo "showpage 9"
    echo "wait 60"
    echo "screenshot $shots/deu_map_standard.png"
    echo "showpage 10"
    echo "wait 60"
    echo "screenshot $shots/deu_map_survival.png"
    echo "dump"
    echo "quit"
  } | run
  check "$work/out" <<'PY'
profiles, files, survival = dumps
assert profiles["settings"]["Language"] == "deu.lang", profiles["settings"]
assert profiles["profile"]["name"] == "Zoë", profiles["profile"]
assert files["modal"] == "sld" and "filedialog" in files, files
assert "map" in survival and survival["map"]["series"] == 1, survival.get("pages")
PY
  for shot in "$shots"/*.png; do
    compare_golden "$shot" "$(basename "$shot" .png)"
  done
  ;;
units)
  # language | locale | the fox's description | the tiger's rule about the shepherd
  while IFS='|' read -r language locale fox tiger; do
    rm -rf "$XDG_CONFIG_HOME"
    export LANG=$locale
    printf 'wait 30\nclickbutton sld but 2\nwait 3\ndump\nquit\n' | run --creator
    LANGUAGE=$language FOX=$fox check "$work/out" <<'PY'
import os
creator = dumps[0]
assert creator["settings"]["Language"] == os.environ["LANGUAGE"], creator["settings"]
notes = creator["creator"]["notes"]
assert len(notes) == creator["creator"]["templates"] >= 17, creator["creator"]
assert os.environ["FOX"] in notes, notes
assert all(note and not note.startswith("#") and "<string" not in note for note in notes), notes
PY
    printf 'wait 3\nclickbutton standard but 1\nwait 20\ndump\nquit\n' | run "$folder/Puzzle/12_tiger_and_shepherd.puz"
    TIGER=$tiger check "$work/out" <<'PY'
import os
rules = dumps[0]["rules"]
assert os.environ["TIGER"] in rules and len(rules) >= 3, rules
assert all(rule and not rule.startswith("#") and "<string" not in rule for rule in rules), rules
PY
  done <<'EOF'
eng.lang|en_GB.UTF-8|A sly fox. It will not hunt while a skunk stands on the same dock.|The tiger is not afraid of the shepherd: it eats her too.
deu.lang|de_DE.UTF-8|Ein schlauer Fuchs. Er jagt nicht, solange ein Stinktier auf demselben Steg steht.|Der Tiger fürchtet die Schäferin nicht: Er frisst auch sie.
EOF
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac

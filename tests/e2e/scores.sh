#!/usr/bin/env bash
# End-to-end runs of the high-score page and of the exchange dialogs' loose ends.
# Usage: scores.sh CASE path/to/tidewick path/to/tidewick-exchange
#   local          two profiles: the play menu's button shows both in their order, the current
#                  player's rows green; Back leads to the play menu
#   online         the reference server's tables after Online, the player's rows green in both
#                  columns (golden image)
#   server_down    Online after the server stopped: the failure row in both columns
#   silent         Online against a host that accepts and never answers: the failure row within
#                  the client's time limit, frames and dumps keep coming all the while
#   upload_name    the upload dialog offers the current player's name, which reaches the server
#   upload_silent  an upload to a host that never answers: the progress dialog shows the failure,
#                  cancel closes it and the creator goes on
#   rate_dialog    the rate dialog over a level (golden image) and its stars
#   accented_name  a player named "Zoë José" sends the totals to the reference server, which keeps the
#                  name in UTF-8 and answers it in Windows-1252; the online tables show it as the
#                  player's own
set -euo pipefail
case_name=$1
game=$2
server=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

# Profiles as "name classic combo" arguments; the last argument is the current index.
write_profiles() { python3 "$here/game_files.py" profiles "$folder/profile.dat" "$@"; }

run() {
  run_script "$@"
  expect_no_error_log
}

# A host that accepts every connection and never answers (silent_host.py); sets $port.
start_silent() { start_stand_in "$here/silent_host.py" "$work/silent.log" "$work/silent.port"; }
# A score submitted to the reference server as another player's game would.
submit() {
  curl -sf -F "name=$1" -F "scores=$2" -F "type=$3" "http://127.0.0.1:$port/tidewick/upload_highscores.php" \
    > /dev/null || fail "the server took no score for $1"
}

# The high-score page straight away, then its Online button (the second "but").
open_scores() { echo "wait 3"; echo "showpage 16"; echo "wait 3"; }
press_online() { echo "clickbutton highscores but 2"; echo "wait 1"; echo "dump"; }

# The puzzle creator: three units on the first dock, then the upload dialog (no name typed).
creator_upload() {
  echo "wait 30"
  add_fox_grain_hen
  echo "clickbutton bkeditor but 6" # upload
  echo "wait 3"
  echo "clickbutton sld desc 1"
  echo "type Three to carry"
  echo "clickbutton sld but 2"
}

case $case_name in
local)
  write_profiles "Bob 300 40" "Ann 120 40" "Cy 120 0" 1
  {
    echo "wait 3"
    echo "showpage 1"
    echo "wait 3"
    echo "clickbutton main but 6" # High scores
    echo "wait 80"
    echo "dump"
    echo "clickbutton highscores but 1" # Back
    echo "wait 80"
    echo "dump"
  } | run --draw-every 1000
  check "$work/out" <<'PY'
shown, back = dumps
assert shown["pages"] == ["highscores"], shown["pages"]
h = shown["highscores"]
assert h["title"] == "High scores" and not h["online"] and h["requests"] == [-1, -1], h
assert score_rows(shown, "classic") == [("Bob", "300", False), ("Ann", "120", True), ("Cy", "120", False)], score_rows(shown, "classic")
assert score_rows(shown, "combo") == [("Bob", "40", False), ("Ann", "40", True), ("Cy", "0", False)], score_rows(shown, "combo")
assert h["totals"] == ["120", "40"], h["totals"]
assert back["pages"] == ["main"] and "highscores" not in back, back["pages"]
PY
  ;;
online)
  start_server
  point_game_at "$port"
  submit Zed 900 classic
  submit ANN 120 classic # another player, Ann's name in capitals and her score: green too
  submit Bob 60 combo
  submit Cy 45 combo
  write_profiles "Bob 300 40" "Ann 120 40" 1
  {
    open_scores
    press_online
    dumps_ms 40 100
    echo "move 520 630" # the pointer off the buttons
    echo "wait 2"
    echo "screenshot $work/online.png"
  } | run --draw-every 1000
  check "$work/out" <<'PY'
asking = dumps[0]["highscores"]
assert asking["title"] == "World high scores" and asking["online"], asking
assert score_rows(dumps[0], "classic") == [("Asking the server...", "", False)], score_rows(dumps[0], "classic")
assert score_rows(dumps[0], "combo") == [("Asking the server...", "", False)], score_rows(dumps[0], "combo")
done = first_where(1, lambda d: d["highscores"]["requests"] == [-1, -1])
assert score_rows(done, "classic") == [("Zed", "900", False), ("ANN", "120", True), ("Ann", "120", True)], score_rows(done, "classic")
assert score_rows(done, "combo") == [("Bob", "60", False), ("Cy", "45", False), ("Ann", "40", True)], score_rows(done, "combo")
assert done["highscores"]["title"] == "World high scores" and done["highscores"]["totals"] == ["120", "40"], done
assert dumps[-1]["highscores"] == done["highscores"], dumps[-1]
PY
  [ "$(sqlite3 "$work/exchange/exchange.sqlite" "SELECT kind || ' ' || score FROM scores WHERE name = 'Ann' ORDER BY kind")" \
    = $'classic 120\ncombo 40' ] || fail "the server keeps: $(sqlite3 "$work/exchange/exchange.sqlite" 'SELECT * FROM scores')"
  compare_golden "$work/online.png" high_scores_online
  ;;
server_down|silent)
  if [ "$case_name" = silent ]; then
    start_silent
  else
    # The reference server has been running on the port and is stopped.
    start_server
    stop_server
  fi
  point_game_at "$port"
  write_profiles "Ann 120 40" 0
  started=$(date +%s.%N)
  {
    open_scores
    press_online
    dumps_ms "$([ "$case_name" = silent ] && echo 44 || echo 6)" 500
  } | run --draw-every 1000
  took=$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.1f", to - from }')
  check "$work/out" <<'PY'
failed = first_where(1, lambda d: d["highscores"]["requests"] == [-1, -1])
for column in ("classic", "combo"):
    assert score_rows(failed, column) == [("The server cannot be reached.", "", False)], score_rows(failed, column)
assert failed["highscores"]["title"] == "World high scores", failed["highscores"]
# The game answered all along: every dump came, each some frames after the one before.
frames = [d["frame"] for d in dumps]
assert len(dumps) == len(set(frames)) and frames == sorted(frames), frames
assert dumps[-1]["highscores"] == failed["highscores"], dumps[-1]
print(f"failure shown at dump {dumps.index(failed)} of {len(dumps)}")
PY
  if [ "$case_name" = silent ]; then
    [ "$(wc -l < "$work/silent.log")" -eq 2 ] || fail "the client did not close both connections: $(cat "$work/silent.log")"
    echo "the client gave up on the silent host after $(sort -n "$work/silent.log" | tail -1) s; the run took $took s"
  fi
  ;;
upload_name)
  start_server
  point_game_at "$port"
  write_profiles "Bob 0 0" "Ann 0 0" 1
  {
    creator_upload
    dumps_ms 30 100
  } | run --creator
  check "$work/out" <<'PY'
done = first_where(0, lambda d: d.get("exchange", {}).get("name") == "done")
assert done["exchange"]["string"] == 53, done["exchange"]
PY
  stop_server
  [ "$(sqlite3 "$work/exchange/exchange.sqlite" "SELECT owner || '|' || description FROM puzzles")" = "Ann|Three to carry" ] \
    || fail "the server lists: $(sqlite3 "$work/exchange/exchange.sqlite" 'SELECT owner, description FROM puzzles')"
  ;;
upload_silent)
  start_silent
  point_game_at "$port"
  write_profiles "Ann 0 0" 0
  {
    creator_upload
    dumps_ms 44 500
    echo "clickbutton sld cancel"
    echo "wait 3"
    echo "dump"
    echo "click 480 640" # the creator still answers: a unit more on the dock
    echo "wait 3"
    echo "dump"
  } | run --creator
  check "$work/out" <<'PY'
failed = first_where(0, lambda d: d.get("exchange", {}).get("name") == "request" and d["exchange"]["string"] == 0)
assert failed["exchange"]["status"] == 7 and failed["modal"] == "sld", failed["exchange"]
# A host that never answers: the game says the exchange did not answer in time.
assert failed["exchange"]["problem"] == 921, failed["exchange"]
assert failed["exchange"]["text"].startswith("The puzzle exchange did not answer in time."), failed["exchange"]
frames = [d["frame"] for d in dumps]
assert frames == sorted(set(frames)), frames
cancelled, edited = dumps[-2], dumps[-1]
assert cancelled["modal"] is None and "exchange" not in cancelled, cancelled.get("exchange")
units = lambda d: [u for u in d["level"]["docks"][0] if u]
assert units(edited) == units(cancelled) + ["Mouse"], (units(cancelled), units(edited))
PY
  [ "$(wc -l < "$work/silent.log")" -eq 1 ] || fail "the upload's connection was not closed: $(cat "$work/silent.log")"
  ;;
rate_dialog)
  write_profiles "Ann 0 0" 0
  {
    echo "wait 60"
    echo "rate"
    echo "wait 5"
    echo "dump"
    echo "screenshot $work/rate.png"
    echo "clickbutton rpuzz opt 3"
    echo "wait 2"
    echo "dump"
    echo "clickbutton rpuzz opt 1"
    echo "wait 2"
    echo "dump"
  } | run "$folder/Puzzle/01_sheep_supper.puz"
  check "$work/out" <<'PY'
opened, third, first = dumps
assert opened["modal"] == "rpuzz" and opened["exchange"]["name"] == "rate", opened.get("exchange")
assert opened["game"]["problem"] == "" and opened["level"] is not None, opened["game"]
assert third["exchange"]["rating"] == 3 and first["exchange"]["rating"] == 1, (third["exchange"], first["exchange"])
PY
  compare_golden "$work/rate.png" rate_dialog
  ;;
accented_name)
  start_server
  point_game_at "$port"
  write_profiles "Zoë José 120 40" 0
  {
    open_scores
    press_online
    dumps_ms 40 100
  } | run --draw-every 1000
  check "$work/out" <<'PY'
done = first_where(1, lambda d: d["highscores"]["requests"] == [-1, -1])
assert score_rows(done, "classic") == [("Zoë José", "120", True)], score_rows(done, "classic")
assert score_rows(done, "combo") == [("Zoë José", "40", True)], score_rows(done, "combo")
PY
  [ "$(sqlite3 "$work/exchange/exchange.sqlite" "SELECT kind || ' ' || score FROM scores WHERE name = 'Zoë José' ORDER BY kind")" \
    = $'classic 120\ncombo 40' ] || fail "the server keeps: $(sqlite3 "$work/exchange/exchange.sqlite" 'SELECT * FROM scores')"
  # Another player's submission brings the table back as the game reads it: the name in the code page.
  curl -sf -F name=Probe -F scores=1 -F type=classic "http://127.0.0.1:$port/tidewick/upload_highscores.php" \
    > "$work/reply" || fail "the server answered no table"
  LC_ALL=C grep -q "$(printf 'Zo\xeb Jos\xe9')" "$work/reply" || fail "the reply lacks the name in Windows-1252: $(od -c "$work/reply" | head)"
  ! LC_ALL=C grep -q "$(printf '\xc3')" "$work/reply" || fail "the reply holds UTF-8: $(od -c "$work/reply" | head)"
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"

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
set -euo pipefail
case_name=$1
game=$2
server=$3
here=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$game")
work=$(mktemp -d)
server_pid=
silent_pid=
cleanup() {
  local pid
  for pid in $server_pid $silent_pid; do
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
  [ -n "${TIDEWICK_KEEP:-}" ] && echo "kept: $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT
source "$here/game_folder.sh"
source "$here/creator_steps.sh"
source "$here/exchange_server.sh"
source "$here/golden.sh"
make_game_folder

# Profiles as "name classic combo" arguments; the last argument is the current index.
write_profiles() {
  python3 -c "
import sys
sys.path.insert(0, '$here')
from campaign import write_profiles
args = sys.argv[2:]
profiles = [dict(name=n, classic=int(c), combo=int(k)) for n, c, k in (a.split() for a in args[:-1])]
write_profiles(sys.argv[1], profiles, current=int(args[-1]))
" "$folder/profile.dat" "$@"
}

run() {
  cat > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" \
    || fail "the script failed"
  [ ! -e "$folder/ErrorLog.html" ] || fail "an error log was written: $(cat "$folder/ErrorLog.html")"
}

# A host that accepts every connection and never answers; it writes, for each connection the
# client closes, how many seconds it was held open.
start_silent() {
  python3 - "$work/silent.port" "$work/silent.log" <<'PY' &
import socket, sys, threading, time
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
log = open(sys.argv[2], "a")
def hold(connection):
    start = time.monotonic()
    while True:
        try:
            if not connection.recv(65536):
                break
        except OSError:
            break
    log.write(f"{time.monotonic() - start:.1f}\n")
    log.flush()
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(listener.getsockname()[1]))
__import__("os").rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    connection, _ = listener.accept()
    threading.Thread(target=hold, args=(connection,), daemon=True).start()
PY
  silent_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/silent.port" ] && { port=$(cat "$work/silent.port"); return 0; }
    sleep 0.1
  done
  fail "the silent host did not start"
}
# A score submitted to the reference server as another player's game would.
submit() {
  curl -sf -F "name=$1" -F "scores=$2" -F "type=$3" "http://127.0.0.1:$port/tidewick/upload_highscores.php" \
    > /dev/null || fail "the server took no score for $1"
}

# The high-score page straight away, then its Online button (the second "but").
open_scores() { echo "wait 3"; echo "showpage 16"; echo "wait 3"; }
press_online() { echo "clickbutton highscores but 2"; echo "wait 1"; echo "dump"; }
# Dumps every so many milliseconds of real time, for the given count.
dumps_every() { for _ in $(seq "$2"); do echo "waitms $1"; echo "dump"; done; }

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

checks_common='
def rows(d, column):
    return [(r["name"], r["score"], r["green"]) for r in d["highscores"][column] if r["name"] or r["score"]]
def first_where(start, test):
    for d in dumps[start:]:
        if test(d):
            return d
    raise AssertionError("never: " + json.dumps([d.get("highscores", d.get("exchange")) for d in dumps[start:]])[:3000])
'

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
  check "$work/out" <<PY
$checks_common
shown, back = dumps
assert shown["pages"] == ["highscores"], shown["pages"]
h = shown["highscores"]
assert h["title"] == "High scores" and not h["online"] and h["requests"] == [-1, -1], h
assert rows(shown, "classic") == [("Bob", "300", False), ("Ann", "120", True), ("Cy", "120", False)], rows(shown, "classic")
assert rows(shown, "combo") == [("Bob", "40", False), ("Ann", "40", True), ("Cy", "0", False)], rows(shown, "combo")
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
    dumps_every 100 40
    echo "move 520 630" # the pointer off the buttons
    echo "wait 2"
    echo "screenshot $work/online.png"
  } | run --draw-every 1000
  check "$work/out" <<PY
$checks_common
asking = dumps[0]["highscores"]
assert asking["title"] == "World high scores" and asking["online"], asking
assert rows(dumps[0], "classic") == [("Asking the server...", "", False)], rows(dumps[0], "classic")
assert rows(dumps[0], "combo") == [("Asking the server...", "", False)], rows(dumps[0], "combo")
done = first_where(1, lambda d: d["highscores"]["requests"] == [-1, -1])
assert rows(done, "classic") == [("Zed", "900", False), ("ANN", "120", True), ("Ann", "120", True)], rows(done, "classic")
assert rows(done, "combo") == [("Bob", "60", False), ("Cy", "45", False), ("Ann", "40", True)], rows(done, "combo")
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
    kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
  fi
  point_game_at "$port"
  write_profiles "Ann 120 40" 0
  started=$(date +%s.%N)
  {
    open_scores
    press_online
    dumps_every 500 "$([ "$case_name" = silent ] && echo 44 || echo 6)"
  } | run --draw-every 1000
  took=$(python3 -c "import time; print(f'{time.time() - $started:.1f}')")
  check "$work/out" <<PY
$checks_common
failed = first_where(1, lambda d: d["highscores"]["requests"] == [-1, -1])
for column in ("classic", "combo"):
    assert rows(failed, column) == [("The server cannot be reached.", "", False)], rows(failed, column)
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
    dumps_every 100 30
  } | run --creator
  check "$work/out" <<PY
$checks_common
done = first_where(0, lambda d: d.get("exchange", {}).get("name") == "done")
assert done["exchange"]["string"] == 53, done["exchange"]
PY
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
  [ "$(sqlite3 "$work/exchange/exchange.sqlite" "SELECT owner || '|' || description FROM puzzles")" = "Ann|Three to carry" ] \
    || fail "the server lists: $(sqlite3 "$work/exchange/exchange.sqlite" 'SELECT owner, description FROM puzzles')"
  ;;
upload_silent)
  start_silent
  point_game_at "$port"
  write_profiles "Ann 0 0" 0
  {
    creator_upload
    dumps_every 500 44
    echo "clickbutton sld cancel"
    echo "wait 3"
    echo "dump"
    echo "click 480 640" # the creator still answers: a unit more on the dock
    echo "wait 3"
    echo "dump"
  } | run --creator
  check "$work/out" <<PY
$checks_common
failed = first_where(0, lambda d: d.get("exchange", {}).get("name") == "request" and d["exchange"]["string"] == 0)
assert failed["exchange"]["status"] == 7 and failed["modal"] == "sld", failed["exchange"]
assert failed["exchange"]["text"].startswith("Something went wrong."), failed["exchange"]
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
  check "$work/out" <<PY
opened, third, first = dumps
assert opened["modal"] == "rpuzz" and opened["exchange"]["name"] == "rate", opened.get("exchange")
assert opened["game"]["problem"] == "" and opened["level"] is not None, opened["game"]
assert third["exchange"]["rating"] == 3 and first["exchange"]["rating"] == 1, (third["exchange"], first["exchange"])
PY
  compare_golden "$work/rate.png" rate_dialog
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"

#!/usr/bin/env bash
# End-to-end runs of the game's exchange dialogs against the reference server on loopback.
# Usage: exchange.sh CASE path/to/tidewick path/to/tidewick-exchange
#   upload_and_email  a puzzle built in the creator is uploaded (the server lists it) and e-mailed
#                     (the message waits in the server's outbox); an empty name is refused first
#   server_down       the same upload with the server stopped: the progress dialog says the
#                     exchange cannot be reached, the game goes on running and cancel closes it
#   refused_long      a server that refuses the upload as too long (413, "too_long"): the
#                     progress dialog says so in the game's words (golden image)
#   refused_unwinnable  the same for a puzzle the server's solver cannot win (422, "unwinnable")
set -euo pipefail
case_name=$1
game=$2
server=$3
data=$(dirname "$game")
source "$(dirname "$0")/lib.sh"
make_game_folder

# The creator's buttons: 1 save, 2 load, 3 exit, 4 try it, 5 e-mail, 6 upload.
upload_as() {
  echo "clickbutton bkeditor but 6"
  echo "wait 3"
  echo "clickbutton sld tb 1"
  [ -z "$1" ] || echo "type $1"
  echo "clickbutton sld desc 1"
  echo "type Three to carry"
  echo "dump"
  echo "clickbutton sld but 2" # upload
}

case $case_name in
upload_and_email)
  start_server
  point_game_at "$port"
  {
    echo "wait 30"
    add_fox_grain_hen
    upload_as ""
    echo "wait 2"
    echo "dump" # 1: the name is missing
    echo "clickbutton sld tb 1"
    echo "type Ann"
    echo "clickbutton sld but 2"
    dumps 60    # 2..61: progress, then the thanks
    echo "clickbutton sld but 1" # the thanks' OK
    echo "wait 3"
    echo "clickbutton bkeditor but 5" # e-mail
    echo "wait 3"
    echo "clickbutton sld tb 1"
    echo "type Ann"
    echo "clickbutton sld tb 2"
    echo "type bob@example.org"
    echo "clickbutton sld tb 4"
    echo "type Try this one"
    echo "clickbutton sld but 2"
    dumps 60
    echo "clickbutton sld but 1"
    echo "wait 3"
    echo "dump"
  } | run_script --creator
  check "$work/out" <<'PY'
assert dumps[0]["exchange"]["name"] == "upload" and dumps[0]["exchange"]["error"] == "", dumps[0]
assert dumps[1]["exchange"] == {"name": "upload", "error": "Please type your name first."}, dumps[1]
# A loopback server answers within a few frames: the thanks (a message box) may be the first
# thing seen after the press.
done = first_where(2, lambda d: d.get("exchange", {}).get("name") != "request")
assert done["exchange"] == {"name": "done", "string": 53} and done["modal"] == "sld", done
uploaded_at = dumps.index(done)
mailed = first_where(uploaded_at + 1, lambda d: d.get("exchange", {}).get("name") == "done" and d["exchange"]["string"] == 52)
assert mailed["modal"] == "sld", mailed
assert "exchange" not in dumps[-1] or dumps[-1]["exchange"].get("name") == "done", dumps[-1]
assert dumps[-1]["modal"] is None, dumps[-1]
PY
  stop_server
  db=$work/exchange/exchange.sqlite
  [ "$(sqlite3 "$db" "SELECT owner || '|' || description FROM puzzles")" = "Ann|Three to carry" ] \
    || fail "the server lists: $(sqlite3 "$db" 'SELECT owner, description FROM puzzles')"
  [ "$(sqlite3 "$db" "SELECT recipient || '|' || sender || '|' || subject || '|' || length(puzzle) FROM outbox")" \
    = "bob@example.org|Ann|Try this one|$(sqlite3 "$db" 'SELECT length(data) FROM puzzles')" ] \
    || fail "the outbox holds: $(sqlite3 "$db" 'SELECT recipient, sender, subject, length(puzzle) FROM outbox')"
  ;;
server_down)
  point_game_at "$(free_port)"
  {
    echo "wait 30"
    add_fox_grain_hen
    upload_as Ann
    dumps 30
    echo "clickbutton sld cancel"
    echo "wait 3"
    echo "dump"
    echo "click 480 640" # the game still answers: a unit more on the dock
    echo "wait 3"
    echo "dump"
  } | run_script --creator
  check "$work/out" <<'PY'
failed = first_where(1, lambda d: d.get("exchange", {}).get("name") == "request" and d["exchange"]["string"] == 0)
assert failed["exchange"]["status"] == 7, failed
# The game's own words, not the network library's.
assert failed["exchange"]["problem"] == 920, failed
assert failed["exchange"]["text"] == "The puzzle exchange cannot be reached. Please check your connection and try again.", failed
assert failed["modal"] == "sld", failed
cancelled, edited = dumps[-2], dumps[-1]
assert cancelled["modal"] is None and "exchange" not in cancelled, cancelled
units = lambda d: [u for u in d["level"]["docks"][0] if u]
assert units(edited) == units(cancelled) + ["Mouse"], (units(cancelled), units(edited))
PY
  ;;
refused_long | refused_unwinnable)
  if [ "$case_name" = refused_long ]; then
    status="413 Payload Too Large" word=too_long problem=923
  else
    status="422 Unprocessable Content" word=unwinnable problem=924
  fi
  printf 'Refused.\n[TOKEN] "%s"[/TOKEN]\n' "$word" > "$work/reply"
  STAND_IN_STATUS=$status start_stand_in "$here/list_server.py" always "$work/reply" "$work/port"
  point_game_at "$port"
  {
    echo "wait 30"
    add_fox_grain_hen
    upload_as Ann
    dumps 30
    echo "screenshot $work/refused.png"
    echo "dump"
    echo "clickbutton sld cancel"
    echo "wait 3"
    echo "dump"
  } | run_script --creator
  PROBLEM=$problem check "$work/out" <<'PY'
import os
refused = dumps[-2]
assert refused["exchange"]["name"] == "request" and refused["exchange"]["status"] == 7, refused
assert refused["exchange"]["problem"] == int(os.environ["PROBLEM"]), refused
assert "HTTP" not in refused["exchange"]["text"], refused
assert refused["modal"] == "sld", refused
assert dumps[-1]["modal"] is None and "exchange" not in dumps[-1], dumps[-1]
PY
  compare_golden "$work/refused.png" "upload_$case_name"
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"

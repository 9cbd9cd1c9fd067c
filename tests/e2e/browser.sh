#!/usr/bin/env bash
# End-to-end runs of the puzzle download browser against the reference exchange server on loopback.
# Usage: browser.sh CASE path/to/tidewick path/to/tidewick-exchange
#   play_and_rate  a puzzle built in the creator is uploaded; the browser lists it under Newest, its
#                  panel opens the detail dialog, "Play it" downloads and starts it, the solver's
#                  moves win it, the rate link sends a rating (the server counts it) and is gone,
#                  also in the next run, which plays the kept copy without asking the server
#   server_down    a refresh with the server stopped: the failure shows, the old panels stay,
#                  the game goes on, nothing is written to Puzzle/Download
#   silent_server  the same with a host that accepts the connection and never answers: the failure
#                  shows after the client's stall limit, and the frames never stop meanwhile
#   hostile_list   a server whose list holds the font's escape codes, impossible rating sums, an
#                  over-long author and description: plain texts inside the panels, a rating
#                  picture that exists, a detail dialog within the screen; golden images of both
set -euo pipefail
case_name=$1
game=$2
server=$3
data=$(dirname "$game")
solve=$data/tools/solve
source "$(dirname "$0")/lib.sh"
make_game_folder

db() { sqlite3 "$work/exchange/exchange.sqlite" "$@"; }
downloads() { find "$folder/Puzzle/Download" "$XDG_DATA_HOME" -name 'f_*' 2>/dev/null | sort; }

# The play menu, then its browse button, which lights up now that the browser exists.
open_browser='wait 10
showpage 1
wait 40
dump
clickbutton main but 5
wait 60'
# Refreshes the list of the kind given (1 newest, 2 best rated, 3 most played).
refresh() { echo "clickbutton dl options $1"; echo "wait 2"; echo "clickbutton dl dl 1"; }
# The creator: a fox, grain and a hen on the first dock, uploaded as Ann's.
upload_three() {
  echo "wait 30"
  add_fox_grain_hen
  echo "clickbutton bkeditor but 6" # upload
  echo "wait 3"
  echo "clickbutton sld tb 1"
  echo "type Ann"
  echo "clickbutton sld desc 1"
  echo "type Three to carry"
  echo "clickbutton sld but 2"
  dumps_ms 30
}

# A refresh that cannot get through, with the browser showing one entry from before: the failure
# is shown, the frames go on, cancel closes the dialog and the old panel stays.
# $1: the id listed before; $2: the most dumps (waits of real time) before the failure shows;
# $3: the string that tells why.
failing_refresh_checks() {
  check "$work/out" <<PY
# The play menu's dump, 20 after the first refresh, then those after the second.
listed = dumps[20]
before = listed["browser"]["panels"]
assert [p["id"] for p in before] == [$1], before
start = 21
failed = first_where(start, lambda d: d.get("exchange", {}).get("name") == "request"
                     and d["exchange"]["string"] == 0, "the failure")
assert failed["exchange"]["code"] == 3 and failed["exchange"]["status"] == 7, failed
# Told in the game's words: nobody answers (920) or no answer in time (921).
assert failed["exchange"]["problem"] == $3, failed
assert failed["exchange"]["text"].startswith("The puzzle exchange"), failed
assert failed["modal"] == "sld", failed
assert failed["browser"]["panels"] == before, failed
waited = dumps.index(failed) - start
print("the failure showed after", waited, "of the waits")
assert waited <= $2, waited
# The game answered all the while: every dump is of a later frame.
frames = [d["frame"] for d in dumps[start:dumps.index(failed) + 1]]
assert all(b > a for a, b in zip(frames, frames[1:])), frames
cancelled = dumps[-1]
assert cancelled["modal"] is None and cancelled["pages"] == ["dl"], cancelled
assert cancelled["browser"]["panels"] == before, cancelled
PY
}

case $case_name in
play_and_rate)
  start_server
  point_game_at "$port"
  upload_three | run_script --creator
  id=$(db "SELECT id FROM puzzles")
  owner=$(db "SELECT owner FROM puzzles")
  [ -n "$id" ] && [ -n "$owner" ] || fail "nothing was uploaded: $(tail -5 "$work/server.log")"
  # The solver's moves for the puzzle uploaded (the creator's copy is the same file).
  solver_moves 'Puzzle\cache.tmp' 3000 > "$work/moves"
  [ -s "$work/moves" ] || fail "the solver found no moves"
  {
    echo "$open_browser"
    echo "dump" # 1: the browser, empty
    refresh 1
    dumps_ms 30
    echo "clickbutton dl puzpnl 1"
    echo "wait 5"
    echo "dump" # the detail dialog
    echo "clickbutton detail dl 1" # Play it
    dumps_ms 30
    dumps 6
    echo "draw off"
    cat "$work/moves"
    echo "wait 30"
    echo "dump" # won: the rate link is there
    echo "clickbutton standard rate"
    echo "wait 5"
    echo "dump" # the rate dialog
    echo "clickbutton rpuzz opt 4"
    echo "clickbutton rpuzz rate"
    echo "wait 5"
    echo "dump" # the link is gone, the level still won
    echo "click 512 300" # leaves the won level
    dumps 12
    echo "clickbutton dl dl 2" # back
    echo "wait 60"
    echo "dump"
  } | run_script
  check "$work/out" <<PY
assert dumps[0]["pages"] == ["main"], dumps[0]
empty = dumps[1]
assert empty["pages"] == ["dl"] and empty["browser"]["panels"] == [], empty
listed = first_where(2, lambda d: d.get("browser", {}).get("panels"), "the list")
assert listed["browser"]["kind"] == 0, listed
assert listed["browser"]["panels"] == [{"panel": 0, "id": $id, "lines": ["Puzzle #$id", "$owner"]}], listed
detail = first_where(2, lambda d: "detail" in d, "the detail dialog")
assert detail["modal"] == "detail", detail
labels = detail["detail"]["labels"]
assert labels[:2] == ["Puzzle #$id", "By $owner"], labels
assert labels[2] == "Rating 0/5 (0)" and labels[3] == "Downloads: 0", labels
assert labels[4].startswith("Solvable in"), labels
assert labels[6] == "Three to carry", labels
assert detail["detail"]["picture"] == "Resource\\\\rate0.pic", detail
playing = first_where(dumps.index(detail) + 1, lambda d: d["mode"] == 2 and d.get("level"), "the level")
game = playing["game"]
assert game["mode"] == 4 and game["path"] == "Puzzle\\\\Download\\\\f_$id.puz" and game["problem"] == "", game
assert game["rateLink"] is True, game
won, rating, rated, *leaving, menu = dumps[-16:]
assert won["level"]["won"] and won["game"]["rateLink"] is True, won
assert rating["modal"] == "rpuzz" and rating["exchange"]["name"] == "rate", rating
assert rated["modal"] is None and rated["game"]["rateLink"] is False and rated["level"]["won"], rated
back = leaving[-1]
assert back["mode"] != 2 and back["pages"] == ["dl"], back
assert [p["id"] for p in back["browser"]["panels"]] == [$id], back["browser"]
assert menu["pages"] == ["main"], menu
PY
  [ "$(downloads)" = "$folder/Puzzle/Download/f_$id.puz" ] || fail "downloaded: $(downloads)"
  cmp -s "$folder/Puzzle/Download/f_$id.puz" "$folder/Puzzle/cache.tmp" || fail "the download differs from the upload"
  # The server counted the rating; the game keeps the puzzle as rated.
  for _ in $(seq 50); do [ "$(db "SELECT rating_count FROM puzzles")" = 1 ] && break; sleep 0.1; done
  [ "$(db "SELECT rating_sum || '/' || rating_count || '/' || downloads FROM puzzles")" = "4/1/1" ] \
    || fail "the server has: $(db 'SELECT rating_sum, rating_count, downloads FROM puzzles')"
  # The next run: the kept copy is played without a request, and the link stays away.
  {
    echo "$open_browser"
    refresh 1
    dumps_ms 20
    echo "clickbutton dl puzpnl 1"
    echo "wait 5"
    echo "clickbutton detail dl 1"
    dumps 30
  } | run_script
  check "$work/out" <<PY
playing = first_where(0, lambda d: d["mode"] == 2 and d.get("level"), "the level")
assert playing["game"]["path"] == "Puzzle\\\\Download\\\\f_$id.puz", playing
assert playing["game"]["rateLink"] is False, playing
assert not any(d.get("exchange", {}).get("code") == 4 for d in dumps), "a request for the kept copy"
PY
  [ "$(db "SELECT downloads FROM puzzles")" = 1 ] || fail "the kept copy was downloaded again"
  ;;
server_down | silent_server)
  # One puzzle listed by a stand-in server, which then goes down or stops answering.
  printf 'One puzzle.\n[TOKEN]\n7 "Ann" "A fox" "Solvable in 7 crossings" 9 3 12 "Ann"\n[/TOKEN]\n' > "$work/reply"
  mode=then_down
  [ "$case_name" = silent_server ] && mode=then_silent
  start_stand_in "$here/list_server.py" "$mode" "$work/reply" "$work/port"
  point_game_at "$port"
  # Dumps between waits of real time, for the client's limits run on the clock.
  if [ "$case_name" = server_down ]; then pause=200 count=25 bound=10; else pause=1000 count=24 bound=20; fi
  {
    echo "$open_browser"
    refresh 1
    dumps_ms 20
    refresh 1
    dumps_ms "$count" "$pause"
    echo "clickbutton sld cancel"
    echo "wait 3"
    echo "dump"
  } | run_script
  if [ "$case_name" = server_down ]; then problem=920; else problem=921; fi
  failing_refresh_checks 7 "$bound" "$problem"
  [ -z "$(downloads)" ] || fail "written to Puzzle/Download: $(downloads)"
  ;;
hostile_list)
  # 22 entries: the first few with what a careless or hostile server could send, the rest plain.
  /usr/bin/python3 "$here/game_files.py" list_reply "$work/reply"
  start_stand_in "$here/list_server.py" always "$work/reply" "$work/port"
  point_game_at "$port"
  {
    echo "$open_browser"
    refresh 2
    dumps_ms 20
    echo "move 1000 20"
    echo "wait 5"
    echo "screenshot $work/browser.png"
    echo "dump"
    for panel in 1 2 3 4 8; do
      echo "clickbutton dl puzpnl $panel"
      echo "wait 5"
      [ "$panel" = 2 ] && echo "screenshot $work/detail_long.png"
      [ "$panel" = 8 ] && echo "screenshot $work/detail.png"
      echo "dump"
      echo "clickbutton detail dl 2" # cancel
      echo "wait 3"
    done
    echo "dump"
  } | run_script
  check "$work/out" <<'PY'
shown = dumps[-7]
assert shown["browser"]["kind"] == 1 and shown["browser"]["entries"] == 20, shown["browser"]
panels = shown["browser"]["panels"]
assert [p["panel"] for p in panels] == list(range(20)), panels
assert [p["id"] for p in panels[:4]] == [101, 102, 103, 104], panels
# No escape character reaches the font; the long name is cut to the panel with dots.
assert panels[0]["lines"][0] == "Puzzle #101" and panels[0]["lines"][1].startswith("c255x0x0xMallory"), panels[0]
assert panels[1]["lines"][1].startswith("Bartholomew") and panels[1]["lines"][1].endswith("..."), panels[1]
assert all("\\" not in line for p in panels for line in p["lines"]), panels
details = [d["detail"] for d in dumps[-6:-1]]
plain = details.pop()
assert plain["id"] == 203 and plain["picture"] == "Resource\\rate3.pic", plain
assert plain["labels"] == ["Puzzle #203", "By Night Ferry", "Rating 3/5 (3)", "Downloads: 3",
                           "Solvable in 8 crossings", "What the author says:", "Plain puzzle 3"], plain
assert [d["id"] for d in details] == [101, 102, 103, 104], details
# Averages 99, -20, none and a negative count: pictures that exist, the same number in the text, a
# negative count shown as none.
assert [d["picture"] for d in details] == ["Resource\\rate%d.pic" % n for n in (5, 0, 0, 0)], details
assert [d["labels"][2] for d in details] == ["Rating 5/5 (1)", "Rating 0/5 (2)", "Rating 0/5 (0)", "Rating 0/5 (0)"], details
hostile = details[0]["labels"]
assert hostile[1] == "By c255x0x0xMallorys3x" and hostile[6] == "Colours c0x255x0x and v-40x jumpsn stay plain", hostile
assert all("\\" not in label for d in details for label in d["labels"]), details
long = details[1]
assert long["height"] <= 768 and long["top"] >= 0 and long["top"] + long["height"] <= 768, long
assert long["labels"][6].endswith("..."), long["labels"][6]
assert long["labels"][3].startswith("Downloads: 21"), long["labels"]
assert details[2]["labels"][6] == "The author did not describe this puzzle. Find out for yourself!", details[2]
assert details[2]["labels"][4] == "", details[2]
for d in details:
    assert d["height"] <= 768, d
assert dumps[-1]["modal"] is None and dumps[-1]["pages"] == ["dl"], dumps[-1]
PY
  compare_golden "$work/browser.png" browser_list
  compare_golden "$work/detail_long.png" browser_detail_long
  compare_golden "$work/detail.png" browser_detail
  [ -z "$(downloads)" ] || fail "written to Puzzle/Download: $(downloads)"
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"

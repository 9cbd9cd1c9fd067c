# Shared by the end-to-end shell scripts, which source it first: the case's temporary folder,
# failing with a message, a game folder of the case's own, runs of the game on a script, checks of
# its dumps, golden images, servers on loopback and the puzzle creator's steps.
# On sourcing: $here is this folder, $work a new temporary folder removed at exit, and settings
# and the data folder lie under $work, so that no run reads or writes the user's own.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
golden=$here/../data/golden
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
# A server a case started in the background (start_server, start_stand_in), stopped at exit.
server_pid=

# Stops a server still running; keeps the top-level screenshots when TIDEWICK_KEEP_SHOTS names a
# folder, and the whole folder when TIDEWICK_KEEP is set. The desktop database tools the game
# starts may still be writing in $work: the removal is tried again after a second.
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  [ -z "${TIDEWICK_KEEP_SHOTS:-}" ] || cp "$work"/*.png "$TIDEWICK_KEEP_SHOTS" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null
  if [ -n "${TIDEWICK_KEEP:-}" ]; then echo "kept: $work" >&2; return 0; fi
  rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true
}
trap cleanup EXIT

# Ends the case with a message naming it.
fail() { echo "FAIL${case_name:+ [$case_name]}: $*" >&2; exit 1; }

# ---- the game folder and runs of the game ----

# A fresh game folder at $folder: the entries of the built game folder $data linked one by one (so
# a case can replace any file of it), without the programs and without what a run writes.
make_game_folder() {
  folder=$work/game
  mkdir -p "$folder"
  local entry name
  for entry in "$data"/*; do
    name=$(basename "$entry")
    case $name in keys.dat|ErrorLog.html|profile.dat*|*.tmp*|tidewick|launcher|tools|icons) continue ;; esac
    cp -rs "$entry" "$folder/$name"
  done
}

# Runs the game headless in $folder on the script given on standard input, with the options (and
# the puzzle) given; the dumps go to $work/out.
run_script() {
  cat > "$work/script.txt"
  "$game" --headless --data "$folder" --script "$work/script.txt" "$@" > "$work/out" || fail "the script failed"
}

# Fails when the game wrote its error log; $1 names what was running.
expect_no_error_log() {
  [ ! -e "$folder/ErrorLog.html" ] || fail "${1:+$1: }an error log was written: $(cat "$folder/ErrorLog.html")"
}

# Checks the dumps in file $1 (by default $work/out) with the Python given on standard input; the
# names the checks may use are listed in dump_check.py.
check() { python3 "$here/dump_check.py" "${1:-$work/out}" "${folder:-}"; }

# Compares screenshot $1 with the golden image named $2, pixel by pixel; TIDEWICK_UPDATE_GOLDEN=1
# writes it.
compare_golden() { python3 "$here/compare_golden.py" "$1" "$golden/$2.png" "${TIDEWICK_UPDATE_GOLDEN:-}"; }

# The solver's moves for puzzle $1 (a name the game folder resolves) as script commands; with a
# bound $2, each followed by a wait of at most that many frames for the level to come to rest.
solver_moves() {
  "$solve" --data "$folder" "$1" 2>/dev/null | tail -n +2 | sed -e 's/^board /clickunit /' -e 's/^land /clickseat /' \
    | if [ -n "${2:-}" ]; then awk -v bound="$2" '{print; print "waitidle " bound}'; else cat; fi
}

# Script lines: $1 dumps, each after $2 (default 10) frames, so that the checks can find the first
# dump that shows an outcome.
dumps() { for _ in $(seq "$1"); do echo "wait ${2:-10}"; echo "dump"; done; }
# Script lines: $1 dumps, each after $2 (default 100) milliseconds of real time, for what runs on
# the clock (a request on its own thread, the client's time limits).
dumps_ms() { for _ in $(seq "$1"); do echo "waitms ${2:-100}"; echo "dump"; done; }

# ---- servers on loopback ----

# Starts the reference exchange server $server with its own data folder (kept between starts) on a
# free port; sets $server_pid and $port.
start_server() {
  mkdir -p "$work/exchange"
  "$server" --port 0 --game "$data" --data "$work/exchange" 2> "$work/server.log" &
  server_pid=$!
  for _ in $(seq 300); do
    port=$(sed -n 's/.*listening on [^ ]* port \([0-9]*\).*/\1/p' "$work/server.log")
    port=${port%%$'\n'*}
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  fail "the server did not start: $(cat "$work/server.log")"
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }

# Starts a stand-in server (the Python program and its arguments given), which writes the port it
# listens on into its last argument; sets $server_pid and $port.
start_stand_in() {
  local port_file=${*: -1}
  python3 "$@" &
  server_pid=$!
  for _ in $(seq 100); do
    [ -s "$port_file" ] && { port=$(cat "$port_file"); return 0; }
    sleep 0.1
  done
  fail "the stand-in server $1 did not start"
}

# A port that was free a moment ago: nobody listens there.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Points the game's settings at 127.0.0.1:$1, writing the first-run settings when there are none.
point_game_at() {
  mkdir -p "$XDG_CONFIG_HOME/tidewick"
  [ -f "$XDG_CONFIG_HOME/tidewick/settings.ini" ] \
    || "$game" --headless --frames 2 --data "$folder" > /dev/null
  local settings=$XDG_CONFIG_HOME/tidewick/settings.ini
  sed -i -e '/^ExchangeHost=/d' -e '/^ExchangePort=/d' "$settings"
  printf 'ExchangeHost=string:127.0.0.1\nExchangePort=dword:%s\n' "$1" >> "$settings"
}

# ---- steps in the puzzle creator (each prints script lines) ----

# The template list shows three items; each click on the scroll bar's lower arrow moves it by
# one. Templates in order: Bull Cabbage Cat Dog Eggs FAV Fox GUARD Grain Hay Hen ...
scroll_down() { for _ in $(seq "$1"); do echo "click 646 734"; echo "wait 2"; done; }
# Declines the tour, then puts a fox, grain and a hen on the first dock.
add_fox_grain_hen() {
  echo "clickbutton sld but 2" # no tour, thanks
  echo "wait 3"
  scroll_down 6
  echo "click 480 590" # Fox
  echo "wait 2"
  echo "click 480 690" # Grain
  echo "wait 2"
  scroll_down 4
  echo "click 480 590" # Hen
  echo "wait 20"
}

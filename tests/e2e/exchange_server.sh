# Shared by the end-to-end scripts that talk to the exchange: the reference server on a free
# loopback port, a port where nobody listens, and the game's settings pointed at a port.
# Expects $server, $game, $data, $folder, $work and fail (game_folder.sh) to be set.

# Starts the server with its own data folder (kept between starts); sets $server_pid and $port.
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
# A port that was free a moment ago: nobody listens there.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# Points the game's settings at 127.0.0.1:PORT, writing the first-run settings when there are none.
point_game_at() {
  mkdir -p "$XDG_CONFIG_HOME/tidewick"
  [ -f "$XDG_CONFIG_HOME/tidewick/settings.ini" ] \
    || "$game" --headless --frames 2 --data "$folder" > /dev/null
  local settings=$XDG_CONFIG_HOME/tidewick/settings.ini
  sed -i -e '/^ExchangeHost=/d' -e '/^ExchangePort=/d' "$settings"
  printf 'ExchangeHost=string:127.0.0.1\nExchangePort=dword:%s\n' "$1" >> "$settings"
}

# Shared by the end-to-end scripts that run the game in a folder of their own (sourced by them).
# Needs $data (the built game folder) and $work (the case's temporary folder).

# A fresh game folder at $folder: the built data, linked, without the programs and without what a
# run writes; settings and saves under $work.
make_game_folder() {
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  folder=$work/game
  mkdir -p "$folder"
  local entry name
  for entry in "$data"/*; do
    name=$(basename "$entry")
    case $name in keys.dat|ErrorLog.html|profile.dat*|tidewick|launcher|tools|icons) continue ;; esac
    cp -rs "$entry" "$folder/$name"
  done
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Checks the dumps (one JSON object a line) in file $1 with the Python given on standard input;
# `dumps` holds them in order.
check() {
  python3 -c "
import json, sys
dumps = [json.loads(line) for line in open(sys.argv[1])]
exec(sys.stdin.read())
" "$1"
}

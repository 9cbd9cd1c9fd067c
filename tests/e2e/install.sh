#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game from its bin script.
set -euo pipefail
build=$1
work=$(mktemp -d)
cleanup() { rm -rf "$work" 2>/dev/null || { sleep 1; rm -rf "$work" 2>/dev/null; } || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > /dev/null
share=$work/prefix/share
for file in bin/tidewick share/tidewick/tidewick share/tidewick/eng.lang share/tidewick/Cursors.cif \
            share/applications/tidewick.desktop share/mime/packages/tidewick.xml \
            share/metainfo/tidewick.metainfo.xml share/icons/hicolor/256x256/apps/tidewick.png; do
  [ -e "$work/prefix/$file" ] || fail "missing $file"
done
[ ! -e "$share/tidewick/keys.dat" ] || fail "per-user files must not be installed"

# The installed game folder is read-only for the player: what it writes goes to the data folder.
chmod -R a-w "$share/tidewick"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
"$work/prefix/bin/tidewick" --headless --frames 5
chmod -R u+w "$share/tidewick"
[ -f "$XDG_DATA_HOME/Vellumcraft/Tidewick/keys.dat" ] || [ "$(id -u)" -eq 0 ] \
  || fail "keys.dat did not go to the data folder"
cmp -s "$share/mime/packages/tidewick.xml" "$XDG_DATA_HOME/mime/packages/tidewick.xml" \
  || fail "installed MIME package differs from the one the game registers"
grep -q "^Exec=\"$share/tidewick/tidewick\" %f" "$XDG_DATA_HOME/applications/tidewick.desktop" \
  || fail "the per-user desktop entry does not start the installed program"
echo "ok: install"

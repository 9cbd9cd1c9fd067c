#!/usr/bin/env bash
# Installs the build into a temporary prefix, starts the installed game from its bin script and
# the installed launcher, and validates the desktop entry and the AppStream metadata with the
# desktop's own tools when they are present.
set -euo pipefail
build=$1
source "$(dirname "$0")/lib.sh"

cmake --install "$build" --prefix "$work/prefix" > /dev/null
share=$work/prefix/share
for file in bin/tidewick share/tidewick/tidewick share/tidewick/eng.lang share/tidewick/Cursors.cif \
            share/applications/tidewick.desktop share/mime/packages/tidewick.xml \
            share/metainfo/com.vellumcraft.tidewick.metainfo.xml share/icons/hicolor/256x256/apps/tidewick.png \
            share/tidewick/launcher share/tidewick/vcart/bk.jpg share/tidewick/Font/DejaVuSans.ttf; do
  [ -e "$work/prefix/$file" ] || fail "missing $file"
done
[ ! -e "$share/tidewick/keys.dat" ] || fail "per-user files must not be installed"

# The installed game folder is read-only for the player: what it writes goes to the data folder.
chmod -R a-w "$share/tidewick"
"$work/prefix/bin/tidewick" --headless --frames 5
chmod -R u+w "$share/tidewick"
[ -f "$XDG_DATA_HOME/Vellumcraft/Tidewick/keys.dat" ] || [ "$(id -u)" -eq 0 ] \
  || fail "keys.dat did not go to the data folder"
cmp -s "$share/mime/packages/tidewick.xml" "$XDG_DATA_HOME/mime/packages/tidewick.xml" \
  || fail "installed MIME package differs from the one the game registers"
grep -q "^Exec=\"$share/tidewick/tidewick\" %f" "$XDG_DATA_HOME/applications/tidewick.desktop" \
  || fail "the per-user desktop entry does not start the installed program"

# The installed launcher shows its closing window (headless, on its virtual clock) and closes
# it on the 21st tick; the installed game's quit starts it.
out=$("$share/tidewick/launcher" -end --headless)
grep -q '^tick 0: This window would automatically close in 0 seconds$' <<< "$out" || fail "installed launcher: $out"
printf 'wait 2\nquit\n' > "$work/quit"
out=$("$work/prefix/bin/tidewick" --headless --with-launcher --script "$work/quit" 2>&1)
grep -q '^quit 0$' <<< "$out" || fail "the installed game's quit did not start the installed launcher: $out"

# The metadata's screenshots are the tests' golden images, published under the same names.
for shot in $(grep -o 'screenshots/[a-z0-9_]*\.png' "$share/metainfo/com.vellumcraft.tidewick.metainfo.xml"); do
  [ -f "$here/../data/golden/${shot#screenshots/}" ] || fail "screenshot $shot is not a golden image"
done
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$share/metainfo/com.vellumcraft.tidewick.metainfo.xml" > "$work/as" 2>&1 \
    || fail "appstreamcli: $(cat "$work/as")"
  ! grep -qE '^[EWIP]:' "$work/as" || fail "appstreamcli reports: $(cat "$work/as")"
else
  echo "appstreamcli not installed: metadata not validated"
fi
if command -v desktop-file-validate > /dev/null; then
  for entry in "$share/applications/tidewick.desktop" "$XDG_DATA_HOME/applications/tidewick.desktop"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $report"
    [ -z "$report" ] || fail "desktop-file-validate $entry: $report"
  done
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
echo "ok: install"

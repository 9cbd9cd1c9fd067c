#!/usr/bin/env bash
# The real launcher: the closing window headless on its virtual clock (closes after 21 ticks,
# hover and links through a recording xdg-open), the starter mode, and the game's quit starting it.
# Usage: launcher.sh path/to/launcher path/to/tidewick
set -euo pipefail
launcher=$1
game=$2
source "$(dirname "$0")/lib.sh"
mkdir -p "$work/bin" "$XDG_CONFIG_HOME/tidewick"
# A recording xdg-open: one line a call (written at once, so calls running side by side never
# mix), how many arguments it got, then each argument after a tab.
cat > "$work/bin/xdg-open" <<SH
#!/bin/sh
line=\$#
for a in "\$@"; do line="\$line\$(printf '\\t')\$a"; done
printf '%s\\n' "\$line" >> "$work/opened"
SH
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH

settings() {
  printf '[SOFTWARE\\Tidewick]\nSiteBase=string:%s\nSupportAddress=string:help@games.example.org\n' "$1" \
    > "$XDG_CONFIG_HOME/tidewick/settings.ini"
}

# 1. Left alone, the window counts 20 down to 0 and closes on the 21st tick.
settings "https://games.example.org"
out=$("$launcher" -end --headless)
[ "$(grep -c '^tick' <<< "$out")" -eq 21 ] || fail "ticks: $out"
grep -q '^tick 0: Seconds before this window closes: 0$' <<< "$out" || fail "no zero: $out"
[ "$(tail -n 2 <<< "$out" | head -n 1)" = "quit 0" ] || fail "did not close on the 21st tick: $out"

# 2. Hover from one button straight onto the other, then a click on each link button.
printf 'move 450 430\nmove 600 430\nmove 500 100\nclick 450 430\nclick 600 430\nwait 5\n' > "$work/script"
out=$("$launcher" -end --headless --script "$work/script")
[ "$(grep -E '^(enter|leave)' <<< "$out" | head -n 4 | tr '\n' ,)" = "enter games,leave games,enter extras,leave extras," ] \
  || fail "hover order: $out"
# The two calls run side by side: which one writes first is open.
for _ in $(seq 50); do [ "$(grep -c . "$work/opened" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
printf '1\thttps://games.example.org/index.php?genre=casual\n1\thttps://games.example.org/index.php?page=stuff.htm\n' \
  | cmp -s - <(sort "$work/opened") || fail "xdg-open got: $(cat "$work/opened")"

# The window as drawn: the content build's pictures, the wrapped texts and the extras button
# pressed (the games button was hot on the way and is normal again).
printf 'move 450 430\nwait 1\ndown 600 430\nwait 1\nscreenshot %s\n' "$work/window.png" > "$work/shot"
"$launcher" -end --headless --script "$work/shot" > /dev/null
compare_golden "$work/window.png" launcher_window

# 3. A site base that is a file or an option opens nothing and is reported.
for base in 'file:///etc/passwd' '-x'; do
  rm -f "$work/opened"
  settings "$base"
  "$launcher" -end --headless --script "$work/script" > "$work/out" 2> "$work/err"
  sleep 0.3
  [ ! -e "$work/opened" ] || fail "$base reached xdg-open: $(cat "$work/opened")"
  [ "$(grep -c -F -- "no web page opened: the site base \"$base\"" "$work/err")" -eq 2 ] \
    || fail "$base was not reported: $(cat "$work/err")"
done

# 4. Without arguments it starts the game beside it (posix_spawn, no arguments) and ends.
mkdir -p "$work/folder"
cp "$launcher" "$work/folder/launcher"
printf '#!/bin/sh\necho "started with $# arguments" > "%s/started"\n' "$work" > "$work/folder/tidewick"
chmod +x "$work/folder/tidewick"
"$work/folder/launcher"
for _ in $(seq 50); do [ -e "$work/started" ] && break; sleep 0.1; done
[ "$(cat "$work/started" 2>/dev/null)" = "started with 0 arguments" ] || fail "the game was not started"
rm "$work/folder/tidewick"
if "$work/folder/launcher" 2> "$work/err"; then fail "a missing game was reported as success"; fi
grep -q 'cannot start' "$work/err" || fail "a missing game was not reported"

# 5. The game's quit starts the real launcher with -end (headless here), which closes by itself.
rm -f "$XDG_CONFIG_HOME/tidewick/settings.ini"
printf 'wait 2\nquit\n' > "$work/quit"
out=$("$game" --headless --with-launcher --script "$work/quit" 2>&1)
grep -q '^tick 0: Seconds before this window closes: 0$' <<< "$out" \
  || fail "the game's quit did not show the closing window: $out"
out=$("$game" --headless --script "$work/quit" 2>&1)
! grep -q '^tick' <<< "$out" || fail "a headless run started the launcher unasked"
echo "ok: launcher"

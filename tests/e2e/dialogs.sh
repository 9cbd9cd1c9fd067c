#!/usr/bin/env bash
# The options, help and credits pages driven by scripts. Usage: dialogs.sh CASE path/to/tidewick
#   options      changes accepted survive a restart (which then draws 800 x 600 at 16 bits);
#                Back puts back the volumes heard while the dialog was open
#   pages        help at every topic, stepping with the arrows, and the credits and back
#   real_window  the full-screen switch in a real window under Xvfb, taking effect at once,
#                undone by Back, and stored for the next start
set -euo pipefail
case_name=$1
game=$2
source "$(dirname "$0")/lib.sh"
# The left arrows of the two sliders on the screen.
sound_down='click 357 409'
music_down='click 357 484'

case $case_name in
options)
  {
    echo "wait 2"; echo "options"; echo "wait 2"; echo "dump"
    echo "move 357 409"; echo "wait 1"
    for _ in 1 2 3 4 5; do echo "$sound_down"; echo "wait 1"; done
    echo "move 357 484"; echo "wait 1"
    for _ in 1 2 3; do echo "$music_down"; echo "wait 1"; done
    # The page hears the sliders in its next step.
    echo "wait 1"; echo "dump"
    echo "clickbutton option back"; echo "wait 2"; echo "dump"
    # Again: every setting changed, then accepted.
    echo "options"; echo "wait 2"; echo "dump"
    echo "move 357 409"; echo "wait 1"
    for _ in 1 2 3 4 5; do echo "$sound_down"; echo "wait 1"; done
    echo "move 357 484"; echo "wait 1"
    for _ in 1 2 3; do echo "$music_down"; echo "wait 1"; done
    for name in ps "bd 2" smooth vm full; do echo "clickbutton option $name"; echo "wait 1"; done
    echo "clickbutton option accept"; echo "wait 2"; echo "dump"
  } > "$work/script"
  "$game" --headless --script "$work/script" > "$work/out"
  check "$work/out" <<'PY'
opened, moved, back, again, accepted = dumps
assert opened["modal"] == "option" and opened["heard"] == {"sound": 100, "music": 70}, opened
# Heard at once while the dialog is open; the settings wait for Accept.
assert moved["heard"] == {"sound": 95, "music": 67}, moved["heard"]
assert moved["settings"]["SoundVolumn"] == 100 and moved["settings"]["MusicVolumn"] == 70, moved["settings"]
# Back puts back what was heard; nothing is stored.
assert back["modal"] is None and back["heard"] == {"sound": 100, "music": 70}, back
assert back["settings"] == opened["settings"], back["settings"]
# The sliders start again from the stored values.
assert again["heard"] == {"sound": 100, "music": 70}, again["heard"]
s = accepted["settings"]
assert (s["ScrWidth"], s["ScrHeight"], s["BitDepth"]) == (800, 600, 16), s
assert (s["SmoothImage"], s["Verbose"], s["FullScreen"]) == (0, 0, 0), s
assert (s["SoundVolumn"], s["MusicVolumn"]) == (95, 67), s
assert accepted["heard"] == {"sound": 95, "music": 67} and accepted["pointFilter"] == 1, accepted
# The screen size waits for the next start.
assert accepted["window"]["backBuffer"] == [1024, 768], accepted["window"]
PY
  # The next start: the stored choices are in force, on an 800 x 600 back buffer of 16 bits.
  printf 'wait 3\ndump\nhelp 1\nwait 3\nscreenshot %s\n' "$work/small.png" > "$work/script"
  "$game" --headless --script "$work/script" > "$work/out"
  check "$work/out" <<'PY'
(start,) = dumps
s = start["settings"]
assert (s["ScrWidth"], s["BitDepth"], s["SoundVolumn"], s["MusicVolumn"], s["Verbose"]) == (800, 16, 95, 67, 0), s
# Smooth pictures are off, but a back buffer smaller than the screen is always drawn filtered.
assert start["heard"] == {"sound": 95, "music": 67} and start["pointFilter"] == 0, start
assert start["window"]["backBuffer"] == [800, 600], start["window"]
PY
  # A frame of one colour compresses to a few kilobytes; the menu's picture does not.
  python3 "$here/pictures.py" size "$work/small.png" 800 600 20000 || fail "the 16-bit frame is wrong"
  ;;
pages)
  {
    echo "wait 2"
    # The close button is the last "but" shown: no previous arrow on topic 1, no next on topic 8.
    for shown in 1:2 4:3 8:2; do
      echo "help ${shown%:*}"; echo "wait 2"; echo "dump"; echo "clickbutton option but ${shown#*:}"; echo "wait 2"
    done
    # Topic 1 has no previous arrow: its first "but" is next, then close.
    echo "help 1"; echo "wait 2"
    echo "clickbutton option but 1"; echo "wait 2"; echo "clickbutton option but 1"; echo "wait 2"
    echo "clickbutton option but 3"; echo "wait 2"; echo "dump"
    echo "credits"; echo "wait 70"; echo "dump"
    echo "click 500 300"; echo "wait 70"; echo "dump"
  } > "$work/script"
  "$game" --headless --script "$work/script" > "$work/out"
  check "$work/out" <<'PY'
for d in dumps[:3]:
    assert d["modal"] == "option", d
stepped, credits, left = dumps[3:]
assert stepped["modal"] is None, stepped
assert "main" in credits["pages"] and credits["modal"] is None, credits
# Back on the main menu (its window is also called "main"), over the splash still running.
assert left["pages"] == ["splash", "main"] and left["modal"] is None, left
PY
  ;;
real_window)
  # Stored as a window of 1024 x 768 (not matching the screen): the first start is windowed.
  "$game" --headless --frames 1 > /dev/null
  sed -i -e 's/^FullScreen=dword:1$/FullScreen=dword:0/' -e 's/^MatchScreen=dword:1$/MatchScreen=dword:0/' \
    "$XDG_CONFIG_HOME/tidewick/settings.ini"
  {
    echo "wait 5"; echo "dump"; echo "options"; echo "wait 3"
    # The desktop takes a moment to change the window's size.
    echo "clickbutton option full"; echo "wait 150"; echo "dump"
    echo "clickbutton option back"; echo "wait 150"; echo "dump"
    echo "options"; echo "wait 3"; echo "clickbutton option full"; echo "wait 5"
    echo "clickbutton option accept"; echo "wait 20"; echo "dump"
  } > "$work/script"
  run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --script "$@"; }
  run "$work/script" > "$work/out"
  check "$work/out" <<'PY'
start, switched, back, accepted = dumps
assert not start["window"]["fullscreen"] and start["window"]["size"] == [1024, 768], start["window"]
assert switched["window"]["fullscreen"] and switched["window"]["size"] == [1280, 1024], switched["window"]
assert switched["settings"]["FullScreen"] == 0, "stored only by Accept"
assert not back["window"]["fullscreen"] and back["window"]["size"] == [1024, 768], back["window"]
assert accepted["window"]["fullscreen"] and accepted["settings"]["FullScreen"] == 1, accepted
PY
  # The next start asks for full screen. (Xvfb has no window manager, which leaves a window that
  # is just being mapped at its size, so only the request is checked here.)
  printf 'wait 5\ndump\n' > "$work/script"
  run "$work/script" > "$work/out"
  check "$work/out" <<'PY'
(start,) = dumps
assert start["window"]["fullscreen"] and start["settings"]["FullScreen"] == 1, start["window"]
PY
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

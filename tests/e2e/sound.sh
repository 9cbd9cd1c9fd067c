#!/usr/bin/env bash
# End-to-end checks of sound in the game program. Usage: sound.sh CASE path/to/tidewick GAME_FOLDER
# The game runs in a fresh game folder (links to the built data, its own copy of the sounds),
# with SDL's disk audio driver writing what the sound device plays into a file.
set -euo pipefail
case_name=$1
game=$2
data=$3
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
# The sounds copied, not linked, so that a case can damage them.
make_game_folder
for name in sound Sound; do
  rm -r "$folder/$name"
  cp -r "$data/$name" "$folder/$name"
done

case $case_name in
headless)
  # No device is opened and nothing fails.
  "$game" --headless --frames 60 --data "$folder"
  [ ! -e "$SDL_DISKAUDIOFILE" ] || fail "a headless run opened the sound device"
  ;;
real_window)
  # The sound device opens beside a real window and plays (silence, as nothing asks for sound yet).
  xvfb-run -a "$game" --windowed --frames 120 --data "$folder"
  [ -s "$SDL_DISKAUDIOFILE" ] || fail "the sound device did not open"
  ;;
damaged)
  # Damaged, hostile and missing sound files: the game runs silent and ends normally.
  head -c 40 "$folder/sound/Cat.wav" > "$work/cut" && mv "$work/cut" "$folder/sound/Cat.wav"
  printf 'RIFF\xff\xff\xff\xffWAVEfmt \x10\x00\x00\x00' > "$folder/sound/Dog.wav"
  head -c 100000 /dev/zero > "$folder/sound/Bull.wav"
  rm "$folder/sound/Tiger.wav" "$folder/Sound/Music1.ogg"
  head -c 5000 "$folder/Sound/Music2.ogg" > "$work/cut" && mv "$work/cut" "$folder/Sound/Music2.ogg"
  xvfb-run -a "$game" --windowed --frames 60 --data "$folder"
  [ -s "$SDL_DISKAUDIOFILE" ] || fail "the sound device did not open"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"

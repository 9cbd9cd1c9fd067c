# Sound effects and music of the game folder. The seventeen effects are synthesised by sfxgen;
# the two pieces of music are written as notes in content/music/, rendered by fluidsynth with
# the General MIDI sound font and encoded as Ogg Vorbis. The folders are spelt as the game
# asks for them: effects in sound/ ("sound\\Walk.wav"), music in Sound/ ("Sound\\Music1.ogg").
set(TIDEWICK_SOUND_DIR ${TIDEWICK_GAME_DIR}/sound)
set(TIDEWICK_MUSIC_DIR ${TIDEWICK_GAME_DIR}/Sound)
set(TIDEWICK_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH "General MIDI sound font for the music")
find_program(TIDEWICK_FLUIDSYNTH fluidsynth REQUIRED)
find_program(TIDEWICK_OGGENC oggenc REQUIRED)

add_executable(sfxgen ${CMAKE_CURRENT_LIST_DIR}/sfxgen.cpp)
set_target_properties(sfxgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
tidewick_warnings(sfxgen)

set(sound_effects Walk.wav Bull.wav Cat.wav Hay.wav Tiger.wav Fox.wav Dog.wav Sheep.wav Skunk.wav
  Snake.wav Win.wav Lost.wav Boat.wav SnakeWalk.wav fight.wav cling.wav Refused.wav)
list(TRANSFORM sound_effects PREPEND ${TIDEWICK_SOUND_DIR}/ OUTPUT_VARIABLE sound_effect_files)
add_custom_command(OUTPUT ${sound_effect_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TIDEWICK_SOUND_DIR}
  COMMAND sfxgen ${TIDEWICK_SOUND_DIR}
  DEPENDS sfxgen
  COMMENT "Synthesising the sound effects"
  VERBATIM)

set(music_files)
foreach(piece 1 2)
  set(notes ${CMAKE_SOURCE_DIR}/content/music/music${piece}.txt)
  set(out ${TIDEWICK_MUSIC_DIR}/Music${piece}.ogg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TIDEWICK_MUSIC_DIR}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/music.py render ${notes} ${out}
      --soundfont ${TIDEWICK_SOUNDFONT} --work ${CMAKE_BINARY_DIR}/tools/music
      --fluidsynth ${TIDEWICK_FLUIDSYNTH} --oggenc ${TIDEWICK_OGGENC}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/music.py ${notes} ${TIDEWICK_SOUNDFONT}
    COMMENT "Rendering Music${piece}.ogg"
    VERBATIM)
  list(APPEND music_files ${out})
endforeach()

tidewick_game_files(${sound_effect_files} ${music_files})

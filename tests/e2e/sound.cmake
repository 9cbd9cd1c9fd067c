# The generated sounds and music: lengths, levels, clean starts and ends, seamless loops.
if(TIDEWICK_CONTENT)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(TIDEWICK_OGGDEC oggdec REQUIRED)
  add_test(NAME sound_content
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/sound/check_sounds.py ${TIDEWICK_GAME_DIR}
      --oggdec ${TIDEWICK_OGGDEC})
  set_tests_properties(sound_content PROPERTIES LABELS content)
endif()

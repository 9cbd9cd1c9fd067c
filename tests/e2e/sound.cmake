# Sound: the generated sounds and music (lengths, levels, clean starts and ends, seamless loops),
# the game's own sound classes playing them into SDL's disk audio driver, and the game program
# with and without a sound device.
if(TIDEWICK_CONTENT)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(TIDEWICK_OGGDEC oggdec REQUIRED)
  add_test(NAME sound_content
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/sound/check_sounds.py ${TIDEWICK_GAME_DIR}
      --oggdec ${TIDEWICK_OGGDEC})
  set_tests_properties(sound_content PROPERTIES LABELS content)

  add_executable(sound_probe ${CMAKE_CURRENT_LIST_DIR}/sound_probe.cpp)
  target_link_libraries(sound_probe PRIVATE tidewick_app)
  set_target_properties(sound_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tidewick_warnings(sound_probe)
  add_test(NAME e2e.sound.probe COMMAND sound_probe ${TIDEWICK_GAME_DIR} ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(e2e.sound.probe PROPERTIES LABELS e2e TIMEOUT 60)

  set(sound_cases headless)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    list(APPEND sound_cases real_window damaged)
  endif()
  foreach(case IN LISTS sound_cases)
    add_test(NAME e2e.sound.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sound.sh ${case} $<TARGET_FILE:tidewick> ${TIDEWICK_GAME_DIR})
    set_tests_properties(e2e.sound.${case} PROPERTIES LABELS e2e TIMEOUT 120)
  endforeach()
endif()

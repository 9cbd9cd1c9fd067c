# The options, help and credits pages in scripted runs of the game.
if(TIDEWICK_CONTENT)
  set(dialog_cases options pages)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    list(APPEND dialog_cases real_window)
  endif()
  foreach(case IN LISTS dialog_cases)
    add_test(NAME e2e.dialogs.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dialogs.sh ${case} $<TARGET_FILE:tidewick>)
    set_tests_properties(e2e.dialogs.${case} PROPERTIES LABELS e2e TIMEOUT 300)
  endforeach()
endif()

# The help topics, the credits and the options dialog drawn on the game's art: golden images and
# every help text fitting its label.
if(TIDEWICK_CONTENT)
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  add_executable(dialogs_art ${CMAKE_CURRENT_LIST_DIR}/dialogs_art.cpp)
  target_link_libraries(dialogs_art PRIVATE tidewick_app tidewick_test_render tidewick_test_game_art GTest::gtest
    GTest::gtest_main)
  set_target_properties(dialogs_art PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tidewick_warnings(dialogs_art)
  add_dependencies(dialogs_art game_data)
  add_test(NAME e2e.dialogs.art COMMAND dialogs_art WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(e2e.dialogs.art PROPERTIES LABELS e2e TIMEOUT 120
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

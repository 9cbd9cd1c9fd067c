# The game's pages on the real interface art and strings of the game folder: every picture and
# text they name exists and every widget lies on the screen; golden images of the level page at
# the start of a puzzle and of the rules dialog; the HUD's scroll pointers.
if(TIDEWICK_CONTENT)
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  add_executable(pages_art ${CMAKE_CURRENT_LIST_DIR}/pages_art.cpp)
  target_link_libraries(pages_art PRIVATE tidewick_app tidewick_test_render tidewick_test_game_art GTest::gtest
    GTest::gtest_main)
  set_target_properties(pages_art PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  tidewick_warnings(pages_art)
  add_dependencies(pages_art game_data)
  add_test(NAME e2e.pages.art COMMAND pages_art WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_tests_properties(e2e.pages.art PROPERTIES LABELS e2e TIMEOUT 120
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()

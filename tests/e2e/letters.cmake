# The game's letters: a typed player name and puzzle file names outside ASCII.
foreach(case IN ITEMS player_name file_name)
  add_test(NAME e2e.letters.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/letters.sh ${case} $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.letters.${case} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()

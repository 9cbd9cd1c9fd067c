# End-to-end runs of the puzzle generator in the game folder's tools/, checked by the solver.
if(TARGET generate AND TARGET solve AND TARGET game_data)
  add_test(NAME e2e.generate COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/generate.sh $<TARGET_FILE:generate> $<TARGET_FILE:solve> ${TIDEWICK_GAME_DIR})
  set_tests_properties(e2e.generate PROPERTIES LABELS e2e TIMEOUT 180)
endif()

# End-to-end runs of the puzzle solver in the game folder's tools/.
if(TARGET solve)
  add_test(NAME e2e.solve COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/solve.sh $<TARGET_FILE:solve>)
  set_tests_properties(e2e.solve PROPERTIES LABELS e2e TIMEOUT 60)
endif()

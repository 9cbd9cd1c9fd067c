# The keyboard: Enter and Escape on a table of dialogs and pages, the level's keys and the pause.
if(TARGET solve)
  foreach(case IN ITEMS dialogs level)
    add_test(NAME e2e.keys.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keys.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
    set_tests_properties(e2e.keys.${case} PROPERTIES LABELS e2e TIMEOUT 300)
  endforeach()
endif()

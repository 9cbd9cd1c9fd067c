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

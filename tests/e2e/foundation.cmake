# End-to-end runs of the game program: first run, failures, scripts, command line, real window.
set(foundation_cases first_run startup_failure script_dump script_error command_line puzzle_argument
  gallery_screenshot)
foreach(case IN LISTS foundation_cases)
  add_test(NAME e2e.foundation.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/foundation.sh ${case} $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.foundation.${case} PROPERTIES LABELS e2e TIMEOUT 120)
endforeach()

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME e2e.foundation.real_window
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/foundation.sh real_window $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.foundation.real_window PROPERTIES LABELS e2e TIMEOUT 120)
endif()

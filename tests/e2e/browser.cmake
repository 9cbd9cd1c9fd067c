# The puzzle download browser against the reference exchange server (and small stand-ins for a
# server that goes down, hangs or sends hostile lists) on loopback.
if(TARGET tidewick-exchange)
  foreach(case IN ITEMS play_and_rate server_down silent_server hostile_list)
    add_test(NAME e2e.browser.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/browser.sh ${case} $<TARGET_FILE:tidewick>
              $<TARGET_FILE:tidewick-exchange>)
    set_tests_properties(e2e.browser.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()

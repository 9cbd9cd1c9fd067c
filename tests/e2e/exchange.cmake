# The creator's puzzle uploaded and e-mailed through the game's dialogs to the reference exchange
# server on loopback, and the same with the server stopped.
if(TARGET tidewick-exchange)
  foreach(case IN ITEMS upload_and_email server_down)
    add_test(NAME e2e.exchange.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/exchange.sh ${case} $<TARGET_FILE:tidewick>
              $<TARGET_FILE:tidewick-exchange>)
    set_tests_properties(e2e.exchange.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()

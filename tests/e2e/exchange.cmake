# The creator's puzzle uploaded and e-mailed through the game's dialogs to the reference exchange
# server on loopback, the same with the server stopped, and refusals of a stand-in server shown
# in the game's own words.
if(TARGET tidewick-exchange)
  foreach(case IN ITEMS upload_and_email server_down refused_long refused_unwinnable)
    add_test(NAME e2e.exchange.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/exchange.sh ${case} $<TARGET_FILE:tidewick>
              $<TARGET_FILE:tidewick-exchange>)
    set_tests_properties(e2e.exchange.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()

# The high-score page against the reference server, a dead port and a host that never answers,
# the upload dialog's name and its failure against that host, the rate dialog, and a player name
# with accents sent to the server and shown back (scores.sh).
# A host that never answers takes the client's time limit (15 s) and the case about 25 s.
if(TARGET tidewick-exchange)
  foreach(case IN ITEMS local online server_down silent upload_name upload_silent rate_dialog accented_name)
    add_test(NAME e2e.scores.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scores.sh ${case} $<TARGET_FILE:tidewick>
              $<TARGET_FILE:tidewick-exchange>)
    set_tests_properties(e2e.scores.${case} PROPERTIES LABELS e2e TIMEOUT 150 SKIP_RETURN_CODE 77)
  endforeach()
endif()

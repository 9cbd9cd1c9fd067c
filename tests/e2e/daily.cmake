# The daily puzzle played from the play menu with the solver's moves: its result panel with the
# streak (golden image), the profile keeping the day.
if(TARGET generate AND TARGET solve)
  add_test(NAME e2e.daily.play
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/daily.sh $<TARGET_FILE:tidewick> $<TARGET_FILE:solve> $<TARGET_FILE:generate>)
  set_tests_properties(e2e.daily.play PROPERTIES LABELS e2e TIMEOUT 300)
endif()

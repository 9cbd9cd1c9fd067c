# The daily puzzle played from the play menu with the solver's moves: its result panel with the
# streak (golden image), the profile keeping the day; and a game without its generator.
if(TARGET generate AND TARGET solve)
  foreach(case IN ITEMS play no_generator)
    add_test(NAME e2e.daily.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/daily.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>
        $<TARGET_FILE:generate>)
    set_tests_properties(e2e.daily.${case} PROPERTIES LABELS e2e TIMEOUT 300)
  endforeach()
endif()

# The game in German: the language chosen in the options and by the locale, and every
# front-end page in German (golden images), and the unit types' texts in both languages.
foreach(case IN ITEMS switch locale pages units)
  add_test(NAME e2e.german.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/german.sh ${case} $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.german.${case} PROPERTIES LABELS e2e TIMEOUT 600)
endforeach()

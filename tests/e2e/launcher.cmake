# The real launcher program, headless on its virtual clock, and the game's quit starting it.
if(TIDEWICK_CONTENT AND TARGET launcher)
  add_test(NAME e2e.launcher
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/launcher.sh $<TARGET_FILE:launcher> $<TARGET_FILE:tidewick>)
  set_tests_properties(e2e.launcher PROPERTIES LABELS e2e TIMEOUT 120)
endif()

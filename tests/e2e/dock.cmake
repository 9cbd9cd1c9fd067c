# The units as a full dock shows them: their standing width, reach and proportions measured in the
# built sprites, and golden images of two docks of ten mixed units.
if(TARGET game_data)
  add_test(NAME content_unit_sizes
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../content/check_unit_sizes.py ${TIDEWICK_GAME_DIR})
  set_tests_properties(content_unit_sizes PROPERTIES LABELS content)
  add_test(NAME content.look.full_dock
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/dock.sh $<TARGET_FILE:tidewick> ${TIDEWICK_CONTENT_PYTHON})
  set_tests_properties(content.look.full_dock PROPERTIES LABELS "content;e2e" TIMEOUT 600)
endif()

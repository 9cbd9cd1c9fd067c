# The logical screen on back buffers of other shapes: a 4:3 viewport centred on wide screens,
# the mouse following it, the sides filled from the picture, nothing stretched.
foreach(case IN ITEMS viewports wide_golden)
  add_test(NAME e2e.screen.${case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screen.sh ${case} $<TARGET_FILE:tidewick> ${TIDEWICK_CONTENT_PYTHON})
  set_tests_properties(e2e.screen.${case} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()

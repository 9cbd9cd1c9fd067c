# The puzzle creator and the backdrop editor driven by scripts: building, saving, loading and
# test-playing a puzzle, hostile puzzle files, backdrops saved into the data folder's fallback.
if(TARGET solve)
  foreach(case IN ITEMS build_and_play hostile_load backdrop six_docks)
    add_test(NAME e2e.creator.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/creator.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
    set_tests_properties(e2e.creator.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
endif()

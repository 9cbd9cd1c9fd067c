# Screenshots of the shipped world checked for how they read: the end text's contrast on every
# backdrop mood, with golden images, and the rules list of a shipped puzzle.
if(TARGET solve AND TARGET game_data)
  foreach(case IN ITEMS end_text rules)
    add_test(NAME content.look.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/look.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>
              ${TIDEWICK_CONTENT_PYTHON})
    set_tests_properties(content.look.${case} PROPERTIES LABELS "content;e2e" TIMEOUT 600)
  endforeach()
endif()

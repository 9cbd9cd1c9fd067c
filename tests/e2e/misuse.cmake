# What an unlucky or hostile user does with the game's files, each case on a copy of the game
# folder. The sanitizer build (which makes no game folder) runs its game on the normal build's
# folder, labelled so that its unit-test run includes them.
set(misuse_cases named_save backslash_names launcher_files stale_cache escaped_name huge_replies)
if(TIDEWICK_CONTENT AND TARGET launcher)
  foreach(case IN LISTS misuse_cases)
    add_test(NAME e2e.misuse.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/misuse.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:launcher>)
    set_tests_properties(e2e.misuse.${case} PROPERTIES LABELS e2e TIMEOUT 900 SKIP_RETURN_CODE 77)
  endforeach()
elseif(TIDEWICK_SANITIZE AND TARGET launcher)
  set(TIDEWICK_HOSTILE_DATA ${PROJECT_SOURCE_DIR}/build/game CACHE PATH
    "Game folder the sanitizer build's hostile-file cases run on")
  foreach(case IN LISTS misuse_cases)
    add_test(NAME misuse.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/misuse.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:launcher>
              ${TIDEWICK_HOSTILE_DATA} sanitized)
    set_tests_properties(misuse.${case} PROPERTIES LABELS "unit;hostile" TIMEOUT 1800 SKIP_RETURN_CODE 77)
  endforeach()
endif()

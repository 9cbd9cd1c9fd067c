# Hostile and damaged files in the game folder and the settings. The normal build runs them on its
# own game folder; the sanitizer build (which makes no game folder) runs its game on the normal
# build's folder, labelled so that its unit-test run includes them.
set(hostile_cases settings_fifo keys_fifo keys_empty errorlog_fifo errorlog_symlink umask_000 read_only_install
  huge_font_image huge_backdrop_picture desktop_newline settings_values damaged_levels)
if(TIDEWICK_CONTENT)
  foreach(case IN LISTS hostile_cases)
    add_test(NAME e2e.hostile.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/hostile.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE_DIR:tidewick>)
    set_tests_properties(e2e.hostile.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
elseif(TIDEWICK_SANITIZE)
  set(TIDEWICK_HOSTILE_DATA ${PROJECT_SOURCE_DIR}/build/game CACHE PATH
    "Game folder the sanitizer build's hostile-file cases run on")
  foreach(case IN LISTS hostile_cases)
    add_test(NAME hostile.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/hostile.sh ${case} $<TARGET_FILE:tidewick> ${TIDEWICK_HOSTILE_DATA} sanitized)
    set_tests_properties(hostile.${case} PROPERTIES LABELS "unit;hostile" TIMEOUT 900 SKIP_RETURN_CODE 77)
  endforeach()
endif()

# Whole puzzles played from the command line by scripts: losing, restarting and winning with the
# solver's moves, undo and redo, a click during a walk, golden images of the level, a real window, and puzzle files that cannot be played.
if(TARGET solve)
  set(play_cases whole_game solver bad_puzzles undo queued_click)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    list(APPEND play_cases real_window)
  endif()
  foreach(case IN LISTS play_cases)
    add_test(NAME e2e.play.${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play.sh ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
    set_tests_properties(e2e.play.${case} PROPERTIES LABELS e2e TIMEOUT 600 SKIP_RETURN_CODE 77)
  endforeach()
  # One case per shipped puzzle, so ctest spreads them over the cores and a failure names it.
  file(GLOB shipped_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/puzzles/*.txt)
  foreach(source IN LISTS shipped_sources)
    get_filename_component(puzzle ${source} NAME_WE)
    add_test(NAME e2e.play.shipped.${puzzle}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/play.sh shipped $<TARGET_FILE:tidewick> $<TARGET_FILE:solve> ${puzzle})
    set_tests_properties(e2e.play.shipped.${puzzle} PROPERTIES LABELS e2e TIMEOUT 900 SKIP_RETURN_CODE 77)
  endforeach()
endif()

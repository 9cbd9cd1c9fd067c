# The campaign through the real game: both mission maps, the briefing and result panels, the
# progress a player's wins open, profiles kept across runs, and every mission of both series won
# from its map with the solver's moves, one case per group of missions. Timeouts are about three
# times the time measured on the 2-core build machine.
if(TARGET solve AND TIDEWICK_CONTENT)
  find_program(TIDEWICK_TEST_PY python3)
  set(campaign_cases maps first progress quit_midway)
  foreach(group RANGE 0 20)
    list(APPEND campaign_cases standard-${group})
  endforeach()
  foreach(group RANGE 0 9)
    list(APPEND campaign_cases survival-${group})
  endforeach()
  foreach(case IN LISTS campaign_cases)
    add_test(NAME e2e.campaign.${case}
      COMMAND ${TIDEWICK_TEST_PY} ${CMAKE_CURRENT_LIST_DIR}/campaign.py ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
    set_tests_properties(e2e.campaign.${case} PROPERTIES LABELS e2e TIMEOUT 1800)
  endforeach()
endif()

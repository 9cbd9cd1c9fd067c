# The campaign through the real game: both mission maps, the briefing and result panels, the
# progress a player's wins open, profiles kept across runs, and every mission of both series won
# from its map with the solver's moves, one case per group of missions (group 0 is mission 0).
# Each case has its timeout in seconds: three times the time measured on the 2-core build
# machine while it was shared by several builds (maps, first, progress, quit_midway, standard-0,
# survival-0, survival-1); the other groups three times an estimate from their number of moves
# at the slowest rate measured (10 s a move and a minute a mission).
if(TARGET solve AND TIDEWICK_CONTENT)
  find_program(TIDEWICK_TEST_PY python3)
  set(campaign_cases
    maps:300 first:420 first_deu:420 progress:660 quit_midway:300 standard-0:300 standard-1:1800
    standard-2:2220 standard-3:1560 standard-4:2280 standard-5:1980 standard-6:2100
    standard-7:2160 standard-8:2340 standard-9:3120 standard-10:4140 standard-11:3180
    standard-12:3840 standard-13:3300 standard-14:4440 standard-15:5700 standard-16:5640
    standard-17:6060 standard-18:6420 standard-19:5100 standard-20:6900 survival-0:300
    survival-1:3000 survival-2:3600 survival-3:3600 survival-4:3000 survival-5:2940
    survival-6:2880 survival-7:4500 survival-8:2880 survival-9:5460)
  foreach(entry IN LISTS campaign_cases)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 case)
    list(GET parts 1 timeout)
    add_test(NAME e2e.campaign.${case}
      COMMAND ${TIDEWICK_TEST_PY} ${CMAKE_CURRENT_LIST_DIR}/campaign.py ${case} $<TARGET_FILE:tidewick> $<TARGET_FILE:solve>)
    set_tests_properties(e2e.campaign.${case} PROPERTIES LABELS e2e TIMEOUT ${timeout})
  endforeach()
endif()

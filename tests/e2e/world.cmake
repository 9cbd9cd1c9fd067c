# Checks of the world content in the generated game folder (unit types, backdrops with their
# decorations, piers and rivers, the puzzles' files) and of the world generators' handling of
# good and wrong sources.
if(TARGET game_data AND TARGET solve)
  set(world_tests ${CMAKE_CURRENT_LIST_DIR}/../content)
  add_test(NAME content_world
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${world_tests}/check_world.py ${TIDEWICK_GAME_DIR})
  add_test(NAME content_world_generators
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${world_tests}/test_world_generators.py ${TIDEWICK_GAME_DIR} $<TARGET_FILE:solve>)
  set_tests_properties(content_world content_world_generators PROPERTIES LABELS content)
endif()

# The band behind the units on every backdrop: calm, and every unit type stands out from it.
if(TARGET game_data)
  add_test(NAME content_dock_bands
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../content/check_dock_bands.py ${TIDEWICK_GAME_DIR})
  add_test(NAME content_dock_bands_faults
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../content/test_dock_bands.py ${TIDEWICK_GAME_DIR})
  set_tests_properties(content_dock_bands content_dock_bands_faults PROPERTIES LABELS content)
endif()

# Checks of the world content in the generated game folder: unit types, backdrops with their
# decorations, piers and rivers, and the puzzles' files.
if(TARGET game_data)
  add_test(NAME content_world
    COMMAND ${TIDEWICK_CONTENT_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/../content/check_world.py ${TIDEWICK_GAME_DIR})
  set_tests_properties(content_world PROPERTIES LABELS content)
endif()

# The puzzle generator, built from the generator library (the puzzle model and the solver only)
# into the game folder's tools/, beside the solver.
add_executable(generate ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(generate PRIVATE tidewick_generator)
set_target_properties(generate PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TIDEWICK_GAME_DIR}/tools)
tidewick_warnings(generate)

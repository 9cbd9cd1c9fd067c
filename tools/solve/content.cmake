# The puzzle solver, built with the game's own puzzle library into the game folder's tools/.
add_executable(solve ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(solve PRIVATE tidewick_solver)
set_target_properties(solve PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TIDEWICK_GAME_DIR}/tools)
tidewick_warnings(solve)

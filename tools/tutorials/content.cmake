# The tutorial scripts of the game under "Template/".
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(tutorial_strings ${PROJECT_SOURCE_DIR}/content/strings/eng.txt)
foreach(script IN ITEMS editor first_swap first_mission first_survival)
  set(source ${PROJECT_SOURCE_DIR}/content/tutorials/${script}.txt)
  set(output ${TIDEWICK_GAME_DIR}/Template/${script}.txt)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_tutorial.py ${source} ${tutorial_strings} ${output}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_tutorial.py ${source} ${tutorial_strings} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Checking the tutorial ${script}"
    VERBATIM)
  tidewick_game_files(${output})
endforeach()

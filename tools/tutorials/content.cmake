# The tutorial scripts "Template/editor.txt" and "Template/first_swap.txt".
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(tutorial_strings ${PROJECT_SOURCE_DIR}/content/strings/eng.txt)
foreach(script IN ITEMS editor first_swap)
  set(source ${PROJECT_SOURCE_DIR}/content/tutorials/${script}.txt)
  set(output ${TIDEWICK_GAME_DIR}/Template/${script}.txt)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_tutorial.py ${source} ${tutorial_strings} ${output}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_tutorial.py ${source} ${tutorial_strings} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Checking the tutorial ${script}"
    VERBATIM)
  tidewick_game_files(${output})
endforeach()

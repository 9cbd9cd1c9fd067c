# The string table "eng.lang" from content/strings/eng.txt.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(strings_source ${PROJECT_SOURCE_DIR}/content/strings/eng.txt)
set(strings_output ${TIDEWICK_GAME_DIR}/eng.lang)
add_custom_command(OUTPUT ${strings_output}
  COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_strings.py
          ${strings_source} ${strings_output}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_strings.py ${strings_source} ${TIDEWICK_CONTENT_LIB}
  COMMENT "Building the string table eng.lang"
  VERBATIM)
tidewick_game_files(${strings_output})

# The string tables "<code>.lang", one a language, from content/strings/<code>.txt.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

foreach(language IN ITEMS eng deu)
  set(strings_source ${PROJECT_SOURCE_DIR}/content/strings/${language}.txt)
  set(strings_output ${TIDEWICK_GAME_DIR}/${language}.lang)
  add_custom_command(OUTPUT ${strings_output}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_strings.py
            ${strings_source} ${strings_output}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_strings.py ${strings_source} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Building the string table ${language}.lang"
    VERBATIM)
  tidewick_game_files(${strings_output})
endforeach()

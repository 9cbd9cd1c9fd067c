# Every interface picture of content/art/images.txt, one build command each: a picture is
# rendered again only when its own line or the drawing code changes.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(art_list ${PROJECT_SOURCE_DIR}/content/art/images.txt)
set(art_dir ${CMAKE_CURRENT_LIST_DIR})
set(art_params ${CMAKE_BINARY_DIR}/content/art)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_list} ${art_dir}/split_sources.py)
execute_process(
  COMMAND ${TIDEWICK_PY} ${art_dir}/split_sources.py ${art_list} ${art_params}
  OUTPUT_VARIABLE art_entries ERROR_VARIABLE art_error RESULT_VARIABLE art_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT art_result EQUAL 0)
  message(FATAL_ERROR "${art_error}")
endif()

# Python modules the configure step imports: a new or changed one re-runs the split.
file(GLOB art_code CONFIGURE_DEPENDS ${art_dir}/*.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_code})
string(REPLACE "\n" ";" art_entries "${art_entries}")
set(TIDEWICK_ART_OUTPUTS "")
foreach(entry IN LISTS art_entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 game_path)
  list(GET parts 1 param_file)
  list(GET parts 2 other_sources)
  string(REPLACE "," ";" other_sources "${other_sources}")
  set(output ${TIDEWICK_GAME_DIR}/${game_path})
  add_custom_command(OUTPUT ${output}
    COMMAND ${TIDEWICK_PY} ${art_dir}/render.py ${param_file} ${output}
    DEPENDS ${param_file} ${other_sources} ${TIDEWICK_CONTENT_LIB}
    COMMENT "Drawing ${game_path}"
    VERBATIM)
  list(APPEND TIDEWICK_ART_OUTPUTS ${output})
endforeach()
tidewick_game_files(${TIDEWICK_ART_OUTPUTS})

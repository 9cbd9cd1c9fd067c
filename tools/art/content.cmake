# Every interface picture of content/art/images.txt, one build command each: a picture is
# rendered again only when its own line or the drawing code changes.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(art_list ${PROJECT_SOURCE_DIR}/content/art/images.txt)
set(art_dir ${CMAKE_CURRENT_LIST_DIR})
set(art_params ${CMAKE_BINARY_DIR}/content/art)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_list} ${art_dir}/split_sources.py)

# The launcher's pictures are JPEG files; this tool writes them from the drawn PNG.
add_executable(png_to_jpeg ${art_dir}/png_to_jpeg.cpp)
target_link_libraries(png_to_jpeg PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set_target_properties(png_to_jpeg PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
tidewick_warnings(png_to_jpeg)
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
  if(game_path MATCHES "\\.jpg$")
    # Drawn as PNG beside the parameters, then written as JPEG.
    set(drawn ${art_params}/${game_path}.png)
    add_custom_command(OUTPUT ${output}
      COMMAND ${TIDEWICK_PY} ${art_dir}/render.py ${param_file} ${drawn}
      COMMAND png_to_jpeg ${drawn} ${output}
      DEPENDS ${param_file} ${other_sources} ${TIDEWICK_CONTENT_LIB} png_to_jpeg
      COMMENT "Drawing ${game_path}"
      VERBATIM)
  else()
    add_custom_command(OUTPUT ${output}
      COMMAND ${TIDEWICK_PY} ${art_dir}/render.py ${param_file} ${output}
      DEPENDS ${param_file} ${other_sources} ${TIDEWICK_CONTENT_LIB}
      COMMENT "Drawing ${game_path}"
      VERBATIM)
  endif()
  list(APPEND TIDEWICK_ART_OUTPUTS ${output})
endforeach()
tidewick_game_files(${TIDEWICK_ART_OUTPUTS})

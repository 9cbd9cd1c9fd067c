# The four bitmap fonts "Font/<name>.font" with their glyph strips, from content/fonts/fonts.txt.
include(${CMAKE_CURRENT_LIST_DIR}/../lib/ContentTools.cmake)

set(fonts_source ${PROJECT_SOURCE_DIR}/content/fonts/fonts.txt)
foreach(font IN ITEMS normal_eng big_eng medium_eng title_eng)
  set(outputs ${TIDEWICK_GAME_DIR}/Font/${font}.font ${TIDEWICK_GAME_DIR}/Font/${font}.pic)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${TIDEWICK_PY} ${CMAKE_CURRENT_LIST_DIR}/build_font.py
            ${fonts_source} ${font} ${TIDEWICK_DEJAVU_DIR} ${TIDEWICK_GAME_DIR}/Font
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/build_font.py ${fonts_source} ${TIDEWICK_CONTENT_LIB}
            ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf ${TIDEWICK_DEJAVU_DIR}/DejaVuSans-Bold.ttf
    COMMENT "Rendering the bitmap font ${font}"
    VERBATIM)
  tidewick_game_files(${outputs})
endforeach()

# The launcher draws its texts with SDL2_ttf from DejaVu Sans, shipped beside the game.
set(launcher_font ${TIDEWICK_GAME_DIR}/Font/DejaVuSans.ttf)
add_custom_command(OUTPUT ${launcher_font}
  COMMAND ${CMAKE_COMMAND} -E copy ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf ${launcher_font}
  DEPENDS ${TIDEWICK_DEJAVU_DIR}/DejaVuSans.ttf
  COMMENT "Copying the launcher's font"
  VERBATIM)
tidewick_game_files(${launcher_font})
